# Follows the include lines of every file under LexmoorApp/charts/, transitively, and fails
# when one reaches the store, the services, the tracking engine, the community code or any
# `*Service.h`: charts draw the values they are handed and never fetch them. Each violation
# names the chain of includes that reaches it.
#
# Usage: cmake -DSOURCE_DIR=<checkout> -P CheckChartIncludes.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}/LexmoorApp/charts")
    message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<checkout> -P CheckChartIncludes.cmake")
endif()

# Where quoted includes resolve, in this order: beside the file, then the include roots.
set(roots "LexmoorApp" "core" ".")
set(forbidden "^core/(store|services|tracking|community)/|Service\\.h$")

file(GLOB_RECURSE starts LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}"
    "${SOURCE_DIR}/LexmoorApp/charts/*.h" "${SOURCE_DIR}/LexmoorApp/charts/*.cpp")
list(SORT starts)
if(NOT starts)
    message(FATAL_ERROR "no chart sources under ${SOURCE_DIR}/LexmoorApp/charts")
endif()

# A breadth-first walk; `via_<file>` keeps the file that first included it, for the chain.
set(queue ${starts})
set(seen ${starts})
set(violations "")
while(queue)
    list(POP_FRONT queue path)
    file(STRINGS "${SOURCE_DIR}/${path}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    get_filename_component(folder "${path}" DIRECTORY)
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
            continue()
        endif()
        set(included "${CMAKE_MATCH_1}")
        set(resolved "")
        foreach(root IN ITEMS "${folder}" ${roots})
            if(EXISTS "${SOURCE_DIR}/${root}/${included}"
               AND NOT IS_DIRECTORY "${SOURCE_DIR}/${root}/${included}")
                file(RELATIVE_PATH resolved "${SOURCE_DIR}"
                    "${SOURCE_DIR}/${root}/${included}")
                break()
            endif()
        endforeach()
        if(resolved STREQUAL "")
            # Generated or outside the tree (moc output): nothing of ours to follow.
            continue()
        endif()
        if(resolved IN_LIST seen)
            continue()
        endif()
        list(APPEND seen "${resolved}")
        string(MAKE_C_IDENTIFIER "${resolved}" key)
        set(via_${key} "${path}")
        if(resolved MATCHES "${forbidden}")
            set(chain "${resolved}")
            set(step "${path}")
            while(NOT step STREQUAL "")
                string(PREPEND chain "${step} -> ")
                string(MAKE_C_IDENTIFIER "${step}" step_key)
                if(DEFINED via_${step_key})
                    set(step "${via_${step_key}}")
                else()
                    set(step "")
                endif()
            endwhile()
            list(APPEND violations "${chain}")
            continue()
        endif()
        list(APPEND queue "${resolved}")
    endforeach()
endwhile()

if(violations)
    foreach(violation IN LISTS violations)
        message("charts reach what they must not: ${violation}")
    endforeach()
    list(LENGTH violations count)
    message(FATAL_ERROR "${count} forbidden include(s) reached from LexmoorApp/charts/")
endif()
list(LENGTH seen count)
message("chart includes: ${count} files followed, none reaches the store or a service")
