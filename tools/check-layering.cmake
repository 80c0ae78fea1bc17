# Reads the #include lines of the product sources and fails, naming file and line, when one
# crosses a layer:
#   - a file under core/ includes Qt (the engine never does; the interface reaches it through
#     AppState);
#   - a file outside a linux/ folder includes xcb, sd-bus or libsecret (the operating system is
#     reached through the narrow interfaces beside their users);
#   - a file under core/model/ or core/store/ includes tracking, statistics, analytics,
#     community, service-client or services, which all stand on model and store;
#   - a file under core/statistics/ or core/analytics/ includes tracking: they read what the
#     engine stored, through model and store, never the engine itself.
# The tests are not read: the platform tests drive an X server and a D-Bus daemon themselves.
#
# Usage: cmake -DSOURCE_DIR=<checkout> -P tools/check-layering.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}")
    message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<checkout> -P check-layering.cmake")
endif()

set(product_roots core LexmoorApp service)
set(higher_folders "tracking|statistics|analytics|community|service-client|services")

set(violations "")
set(file_count 0)
foreach(root IN LISTS product_roots)
    if(NOT IS_DIRECTORY "${SOURCE_DIR}/${root}")
        continue()
    endif()
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}"
        "${SOURCE_DIR}/${root}/*.h" "${SOURCE_DIR}/${root}/*.hpp" "${SOURCE_DIR}/${root}/*.in"
        "${SOURCE_DIR}/${root}/*.cpp" "${SOURCE_DIR}/${root}/*.cc" "${SOURCE_DIR}/${root}/*.inc")
    list(SORT files)
    foreach(path IN LISTS files)
        math(EXPR file_count "${file_count} + 1")
        file(READ "${SOURCE_DIR}/${path}" text)
        # One list element per line: characters that CMake's lists treat specially never occur
        # in an include's name, so they are blanked before splitting.
        string(REGEX REPLACE "[][;\\\\]" " " text "${text}")
        string(REPLACE "\n" ";" lines "${text}")
        set(line_number 0)
        foreach(line IN LISTS lines)
            math(EXPR line_number "${line_number} + 1")
            if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
                continue()
            endif()
            set(included "${CMAKE_MATCH_2}")
            if(CMAKE_MATCH_1 STREQUAL "<")
                set(shown "<${included}>")
            else()
                set(shown "\"${included}\"")
            endif()
            set(where "${path}:${line_number}: includes ${shown}")

            if(path MATCHES "^core/"
               AND included MATCHES "^(Qt[A-Za-z]*/|Q[A-Z][A-Za-z]*$)")
                list(APPEND violations "${where}: the engine never includes Qt")
            endif()
            if(NOT path MATCHES "(^|/)linux/"
               AND included MATCHES "^(xcb/|xcb\\.h$|systemd/sd-bus|libsecret/)")
                list(APPEND violations
                    "${where}: xcb, sd-bus and libsecret belong in a linux/ folder")
            endif()
            if(path MATCHES "^core/(model|store)/"
               AND included MATCHES "^(\\.\\./)*(${higher_folders})/")
                set(higher "${CMAKE_MATCH_2}")
                string(REGEX MATCH "^core/[a-z]+" layer "${path}")
                list(APPEND violations
                    "${where}: ${layer}/ must not include ${higher}/, which stands on it")
            endif()
            if(path MATCHES "^core/(statistics|analytics)/"
               AND included MATCHES "^(\\.\\./)*tracking/")
                string(REGEX MATCH "^core/[a-z]+" layer "${path}")
                list(APPEND violations
                    "${where}: ${layer}/ stands on model and store, not on tracking/")
            endif()
        endforeach()
    endforeach()
endforeach()

if(file_count EQUAL 0)
    message(FATAL_ERROR "no product sources found under ${SOURCE_DIR}")
endif()
if(violations)
    list(LENGTH violations count)
    foreach(violation IN LISTS violations)
        message("${violation}")
    endforeach()
    message(FATAL_ERROR "${count} include(s) cross a layer")
endif()
message("layering: ${file_count} files checked, no include crosses a layer")
