# Fails when a file under LexmoorApp/screens/ or LexmoorApp/community/ calls the toolkit's HTML
# import or export (setHtml, fromHtml, insertHtml, toHtml): those screens show other writers'
# text, and the import loads local files, data: URLs and stylesheets. Post bodies go through
# the allow-list reader and the fragment writer instead. Each call found is named by file and
# line.
#
# Usage: cmake -DSOURCE_DIR=<checkout> -P CheckHtmlImport.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}/LexmoorApp")
    message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<checkout> -P CheckHtmlImport.cmake")
endif()

set(files "")
foreach(folder IN ITEMS LexmoorApp/screens LexmoorApp/community)
    if(IS_DIRECTORY "${SOURCE_DIR}/${folder}")
        file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}"
            "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
        list(APPEND files ${found})
    endif()
endforeach()
list(SORT files)
if(NOT files)
    message(FATAL_ERROR "no sources under ${SOURCE_DIR}/LexmoorApp/screens or community")
endif()

set(violations "")
foreach(path IN LISTS files)
    file(STRINGS "${SOURCE_DIR}/${path}" lines REGEX "(setHtml|fromHtml|insertHtml|toHtml)[ \t]*\\(")
    if(NOT lines)
        continue()
    endif()
    # Line numbers, for the message: read again, numbering every line.
    file(READ "${SOURCE_DIR}/${path}" text)
    string(REGEX REPLACE "[][;\\\\]" " " text "${text}")
    string(REPLACE "\n" ";" all "${text}")
    set(number 0)
    foreach(line IN LISTS all)
        math(EXPR number "${number} + 1")
        if(line MATCHES "(setHtml|fromHtml|insertHtml|toHtml)[ \t]*\\(")
            list(APPEND violations "${path}:${number}: ${CMAKE_MATCH_1}")
        endif()
    endforeach()
endforeach()

if(violations)
    foreach(violation IN LISTS violations)
        message("HTML import or export on outside text: ${violation}")
    endforeach()
    list(LENGTH violations count)
    message(FATAL_ERROR "${count} call(s) of the toolkit's HTML import or export")
endif()
list(LENGTH files count)
message("HTML import: ${count} files read, none calls it")
