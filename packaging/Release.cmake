# The release the build makes: project(VERSION) is the version, and debian/changelog, whose
# newest entry must name that version, gives its date; debian/control gives the home page.
# Sets VARMINTIX_RELEASE_DATE (YYYY-MM-DD) and VARMINTIX_HOMEPAGE for the software-centre
# entry and the manual page.
set(varmintix_changelog ${PROJECT_SOURCE_DIR}/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${varmintix_changelog})
file(STRINGS ${varmintix_changelog} varmintix_entry_head LIMIT_COUNT 1 REGEX "^varmintix ")
file(STRINGS ${varmintix_changelog} varmintix_entry_trailer LIMIT_COUNT 1 REGEX "^ -- ")
if(NOT varmintix_entry_head MATCHES "^varmintix \\(([^)]+)\\)")
    message(FATAL_ERROR "${varmintix_changelog} does not start with an entry for varmintix")
endif()
# A Debian revision ("-1") or epoch ("1:") would not be part of the game's own version.
string(REGEX REPLACE "^[0-9]+:|-[^-]+$" "" varmintix_changelog_version "${CMAKE_MATCH_1}")
if(NOT varmintix_changelog_version STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "debian/changelog starts with version ${varmintix_changelog_version}, "
                        "CMakeLists.txt says ${PROJECT_VERSION}: add a changelog entry "
                        "(dch -v ${PROJECT_VERSION}, from devscripts) or mend the one that is wrong")
endif()
if(NOT varmintix_entry_trailer MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "${varmintix_changelog}: its newest entry has no date")
endif()
set(varmintix_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND varmintix_months ${CMAKE_MATCH_2} varmintix_month)
math(EXPR varmintix_month "${varmintix_month} + 1")
string(LENGTH "${CMAKE_MATCH_1}" varmintix_day_digits)
set(varmintix_day "${CMAKE_MATCH_1}")
if(varmintix_day_digits EQUAL 1)
    set(varmintix_day "0${varmintix_day}")
endif()
if(varmintix_month LESS 10)
    set(varmintix_month "0${varmintix_month}")
endif()
set(VARMINTIX_RELEASE_DATE "${CMAKE_MATCH_3}-${varmintix_month}-${varmintix_day}")

set(varmintix_control ${PROJECT_SOURCE_DIR}/debian/control)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${varmintix_control})
file(STRINGS ${varmintix_control} varmintix_homepage LIMIT_COUNT 1 REGEX "^Homepage: ")
string(REGEX REPLACE "^Homepage: *" "" VARMINTIX_HOMEPAGE "${varmintix_homepage}")
if(NOT VARMINTIX_HOMEPAGE MATCHES "^https://")
    message(FATAL_ERROR "${varmintix_control} names no https home page")
endif()
