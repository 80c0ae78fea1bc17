# Runs tools/check-layering.cmake on small fixture trees: every crossing include must fail the
# check on its own and be named with its file and line; the allowed ones must pass.
#
# Usage: cmake -DCHECKER=<check-layering.cmake> -DWORK_DIR=<scratch folder> -P CheckLayeringTest.cmake
cmake_minimum_required(VERSION 3.25)

# Each line: the fixture file | its include, written on line 3.
set(allowed [[
core/tracking/linux/FrontmostReader.cpp | #include <xcb/xcb.h>
core/tracking/linux/SleepWatcher.cpp | #include <systemd/sd-bus.h>
core/model/linux/JournalSink.cpp | #include <systemd/sd-journal.h>
core/statistics/Totals.cpp | #include "model/DailyAggregateBuilder.h"
core/store/SessionRows.cpp | #include "model/Session.h"
core/model/Notes.h | // #include <QString> is never needed here
core/tracking/Engine.cpp | #include "statistics/DailyStatistics.h"
LexmoorApp/shell/MainWindow.cpp | #include <QWidget>
LexmoorApp/shell/linux/SecretStore.cpp | #include <libsecret/secret.h>
]])
set(crossing [[
core/model/Title.h | #include <QString>
core/tracking/Watcher.cpp | #include <QtCore/QObject>
core/analytics/Idle.cpp | #include <xcb/screensaver.h>
core/store/Sleep.cpp | #include <systemd/sd-bus.h>
core/community/Token.cpp | #include <libsecret/secret.h>
core/model/Day.h | #include "tracking/SessionState.h"
core/store/Rows.cpp | #  include "statistics/DailyStatistics.h"
core/store/linux/Paths.cpp | #include "../../analytics/WriterTitle.h"
core/model/Plan.h | #include "services/Plan.h"
core/statistics/Days.cpp | #include "tracking/DailyAggregateBuilder.h"
core/analytics/Vitality.h | #include "tracking/SessionState.h"
LexmoorApp/shell/Hotkey.cpp | #include <xcb/xkb.h>
]])

function(parse_cases text out_paths out_includes)
    string(STRIP "${text}" text)
    string(REPLACE "\n" ";" lines "${text}")
    set(paths "")
    set(includes "")
    foreach(line IN LISTS lines)
        string(FIND "${line}" " | " split)
        string(SUBSTRING "${line}" 0 ${split} path)
        math(EXPR start "${split} + 3")
        string(SUBSTRING "${line}" ${start} -1 include)
        list(APPEND paths "${path}")
        list(APPEND includes "${include}")
    endforeach()
    set(${out_paths} "${paths}" PARENT_SCOPE)
    set(${out_includes} "${includes}" PARENT_SCOPE)
endfunction()

function(write_fixture root path include)
    file(WRITE "${root}/${path}" "// layering fixture\n#pragma once\n${include}\n")
endfunction()

function(run_checker root out_rc out_text)
    execute_process(COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${root}" -P "${CHECKER}"
        RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE text)
    set(${out_rc} "${rc}" PARENT_SCOPE)
    set(${out_text} "${text}" PARENT_SCOPE)
endfunction()

parse_cases("${allowed}" allowed_paths allowed_includes)
parse_cases("${crossing}" crossing_paths crossing_includes)
set(failures "")

# The allowed includes alone pass.
set(clean "${WORK_DIR}/clean")
file(REMOVE_RECURSE "${clean}")
foreach(path include IN ZIP_LISTS allowed_paths allowed_includes)
    write_fixture("${clean}" "${path}" "${include}")
endforeach()
run_checker("${clean}" rc text)
if(NOT rc EQUAL 0)
    list(APPEND failures "the allowed includes failed the check:\n${text}")
endif()

# Each crossing include, added to them, fails the check and is named by file and line.
foreach(path include IN ZIP_LISTS crossing_paths crossing_includes)
    set(tree "${WORK_DIR}/crossing")
    file(REMOVE_RECURSE "${tree}")
    file(COPY "${clean}/" DESTINATION "${tree}")
    write_fixture("${tree}" "${path}" "${include}")
    run_checker("${tree}" rc text)
    string(FIND "${text}" "${path}:3: includes " named)
    if(rc EQUAL 0)
        list(APPEND failures "${path} (${include}) passed the check")
    elseif(named EQUAL -1)
        list(APPEND failures "${path} (${include}) was not named with its line:\n${text}")
    else()
        foreach(allowed_path IN LISTS allowed_paths)
            string(FIND "${text}" "${allowed_path}:" hit)
            if(NOT hit EQUAL -1)
                list(APPEND failures "${allowed_path} was reported beside ${path}:\n${text}")
            endif()
        endforeach()
    endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
if(failures)
    foreach(failure IN LISTS failures)
        message("${failure}")
    endforeach()
    message(FATAL_ERROR "the layering check misjudged its fixtures")
endif()
message("layering check: fixtures judged as expected")
