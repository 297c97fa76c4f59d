# `cmake --install <build>` puts the game into a user prefix (~/.local unless told otherwise):
# the program in <prefix>/lib/varmintix/, where the profile it keeps beside itself stays
# writable, a link to it in <prefix>/bin/, and a menu entry with its icon.
include(GNUInstallDirs)

set(varmintix_libexec "lib/varmintix")
install(TARGETS varmintix RUNTIME DESTINATION ${varmintix_libexec})
# Relative, so the prefix can be moved or staged with DESTDIR.
install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(CREATE_LINK ../${varmintix_libexec}/varmintix \"\${bin}/varmintix\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${bin}/varmintix\")
    message(STATUS \"Linking: \${bin}/varmintix\")
")

# The menu entry names the program by its full path: ~/.local/bin is not on every PATH. It is
# written straight into the prefix, so installs into several prefixes do not share a file.
install(CODE "
    set(VARMINTIX_DESKTOP_EXEC \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/varmintix\")
    set(entry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/varmintix.desktop\")
    configure_file(\"${CMAKE_CURRENT_LIST_DIR}/varmintix.desktop.in\" \"\${entry}\" @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${entry}\")
    message(STATUS \"Writing: \${entry}\")
")
install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/varmintix.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
