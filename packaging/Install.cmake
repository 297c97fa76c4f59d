# `cmake --install <build>` puts the game into a player's own prefix (~/.local unless told
# otherwise): the program in <prefix>/lib/varmintix/, where the profile it keeps beside itself
# stays writable, and a link to it in <prefix>/bin/. With VARMINTIX_SYSTEM_INSTALL (the Debian
# package) the program goes to <prefix>/games/ instead, where no player can write, and each
# player's profile lives in their config folder. Either way come the menu entry, the icons,
# the software-centre entry and the manual page.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/Release.cmake)

if(VARMINTIX_SYSTEM_INSTALL)
    set(varmintix_program_dir "games")
    set(varmintix_command "games/varmintix")
    set(varmintix_own_dir "") # shared with the system's other games
else()
    set(varmintix_program_dir "lib/varmintix")
    set(varmintix_command "${CMAKE_INSTALL_BINDIR}/varmintix")
    set(varmintix_own_dir "${varmintix_program_dir}")
endif()
install(TARGETS varmintix RUNTIME DESTINATION ${varmintix_program_dir})

# Paths added to the manifest here leave out DESTDIR, as CMake's own entries do; the
# uninstall target puts it back.
if(NOT VARMINTIX_SYSTEM_INSTALL)
    # Relative, so the prefix can be moved or staged with DESTDIR.
    install(CODE "
        set(bin \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
        file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${bin}\")
        file(CREATE_LINK ../${varmintix_program_dir}/varmintix \"\$ENV{DESTDIR}\${bin}/varmintix\"
             SYMBOLIC)
        list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${bin}/varmintix\")
        message(STATUS \"Linking: \$ENV{DESTDIR}\${bin}/varmintix\")
    ")
endif()

# The menu entry names the program by its full path: ~/.local/bin is not on every PATH. It is
# written straight into the prefix, so installs into several prefixes do not share a file.
install(CODE "
    set(VARMINTIX_DESKTOP_EXEC \"\${CMAKE_INSTALL_PREFIX}/${varmintix_command}\")
    set(entry \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/${VARMINTIX_APP_ID}.desktop\")
    configure_file(\"${CMAKE_CURRENT_LIST_DIR}/varmintix.desktop.in\" \"\$ENV{DESTDIR}\${entry}\" @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${entry}\")
    message(STATUS \"Writing: \$ENV{DESTDIR}\${entry}\")
")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/desktop/icons/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

configure_file(${CMAKE_CURRENT_LIST_DIR}/varmintix.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${VARMINTIX_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${VARMINTIX_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
configure_file(${CMAKE_CURRENT_LIST_DIR}/varmintix.6.in ${CMAKE_BINARY_DIR}/packaging/varmintix.6
               @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/varmintix.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# `cmake --build <build> --target uninstall` removes what the last install put there, with
# the same DESTDIR for a staged one. A player's own program folder goes only once it is empty:
# it keeps the profile.
add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
            -DOWN_DIR=${varmintix_own_dir}
            -P ${CMAKE_CURRENT_LIST_DIR}/Uninstall.cmake
    VERBATIM)
