# The private desktop, the real program run on it and the look its window should have, shared
# by the end-to-end, install and package tests and the window benchmark (which is built
# without the tests).
find_package(X11 REQUIRED)
add_library(e2e_support STATIC
    ${CMAKE_CURRENT_LIST_DIR}/Desktop.cpp ${CMAKE_CURRENT_LIST_DIR}/Desktop.h
    ${CMAKE_CURRENT_LIST_DIR}/GameRun.cpp ${CMAKE_CURRENT_LIST_DIR}/GameRun.h
    ${CMAKE_CURRENT_LIST_DIR}/ReferenceLook.cpp ${CMAKE_CURRENT_LIST_DIR}/ReferenceLook.h
)
set_target_properties(e2e_support PROPERTIES AUTOMOC OFF)
target_include_directories(e2e_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(e2e_support PUBLIC VARMINTIX_BINARY="$<TARGET_FILE:varmintix>")
target_link_libraries(e2e_support PUBLIC ui Qt6::Gui X11::X11 X11::Xfixes varmintix_build_flags)
add_dependencies(e2e_support varmintix)
