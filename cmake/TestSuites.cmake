# Registers a test program's tests with CTest when ctest runs, from the program's own list
# (--gtest_list_tests): a long test suite (one with a cost line) alone, shorter suites a few
# together, or one test per test when the program asks for a process per test. Included from the
# test directory's CTestTestfile; every variable below is set by the file that includes it.
#   program         the test program
#   list_file       where the registrations are kept until the program changes
#   one_per_test    ON: a process per test (for tests whose libraries keep process-wide state)
#   environment     the tests' environment (a list of NAME=value)
#   working_dir     the tests' working directory
#   settings_file   the file that sets these (its change registers the tests again)
#   costs_file      "<test> <seconds> [<time-out> [<lock>]]" lines of the long tests, which ctest -j
#                   starts first; a test that runs other programs names the seconds after which
#                   CTest ends it and them, and tests that name one lock never run at once
if(NOT EXISTS "${program}")
    get_filename_component(name "${program}" NAME)
    add_test("${name}_NOT_BUILT" "${name}_NOT_BUILT")
    return()
endif()
if(NOT EXISTS "${list_file}" OR NOT "${list_file}" IS_NEWER_THAN "${program}"
        OR NOT "${list_file}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}"
        OR NOT "${list_file}" IS_NEWER_THAN "${settings_file}"
        OR NOT "${list_file}" IS_NEWER_THAN "${costs_file}")
    execute_process(COMMAND "${program}" --gtest_list_tests
        WORKING_DIRECTORY "${working_dir}" TIMEOUT 120
        OUTPUT_VARIABLE listing RESULT_VARIABLE result ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Could not list the tests of ${program} (${result}):\n${errors}")
    endif()
    set(cost_names "")
    set(cost_values "")
    file(STRINGS "${costs_file}" cost_lines REGEX "^[^# ]+ +[0-9]+( +[0-9]+( +[A-Za-z]+)?)?$")
    foreach(cost_line IN LISTS cost_lines)
        string(REGEX MATCH "^([^ ]+) +([0-9]+)( +([0-9]+)( +([A-Za-z]+))?)?$" cost_line "${cost_line}")
        list(APPEND cost_names "${CMAKE_MATCH_1}")
        if(CMAKE_MATCH_6)
            list(APPEND cost_values "${CMAKE_MATCH_2} TIMEOUT ${CMAKE_MATCH_4} RESOURCE_LOCK ${CMAKE_MATCH_6}")
        elseif(CMAKE_MATCH_4)
            list(APPEND cost_values "${CMAKE_MATCH_2} TIMEOUT ${CMAKE_MATCH_4}")
        else()
            list(APPEND cost_values "${CMAKE_MATCH_2}")
        endif()
    endforeach()
    get_filename_component(name "${program}" NAME_WE)
    string(REPLACE "_Tests" "" name "${name}")
    string(REPLACE ";" "\\;" listing "${listing}")
    string(REPLACE "\n" ";" lines "${listing}")
    # The suites in listing order, each with its number of tests (suite_<index>, tests_<index>).
    set(suite_count 0)
    set(script "")
    set(suite "")
    foreach(line IN LISTS lines)
        # "Suite." or "Prefix/Suite.  # TypeParam = ...", then "  Test" or "  Test/0  # GetParam() = ..."
        string(REGEX REPLACE " *#.*$" "" line "${line}")
        if(line STREQUAL "")
            continue()
        endif()
        if(line MATCHES "^[^ ].*\\.$")
            string(REGEX REPLACE "\\.$" "" suite "${line}")
            set(suite_${suite_count} "${suite}")
            set(tests_${suite_count} 0)
            math(EXPR suite_count "${suite_count} + 1")
        elseif(line MATCHES "^ " AND NOT suite STREQUAL "")
            math(EXPR last "${suite_count} - 1")
            math(EXPR tests_${last} "${tests_${last}} + 1")
            if(one_per_test)
                string(STRIP "${line}" test)
                set(test_name "${name}:${suite}.${test}")
                set(cost "")
                list(FIND cost_names "${test_name}" cost_index)
                if(cost_index GREATER -1)
                    list(GET cost_values ${cost_index} cost)
                    set(cost " COST ${cost}")
                endif()
                string(APPEND script "add_test([==[${test_name}]==] [==[${program}]==] "
                    "[==[--gtest_filter=${suite}.${test}]==])\n"
                    "set_tests_properties([==[${test_name}]==] PROPERTIES "
                    "WORKING_DIRECTORY [==[${working_dir}]==] ENVIRONMENT [==[${environment}]==]${cost})\n")
            endif()
        endif()
    endforeach()
    # A sanitized test program takes about half a second of processor time to start and end
    # whatever it runs, so short suites share a process: consecutive suites without a cost line
    # go together, up to group_tests tests or group_suites suites. A long suite keeps a process of
    # its own, so that ctest -j can start it early and spread the long ones.
    set(group_tests 32)
    set(group_suites 8)
    set(group_names "")
    set(group_filter "")
    set(group_size 0)
    set(group_members 0)
    macro(flush_group)
        if(group_members GREATER 0)
            string(APPEND script "add_test([==[${name}:${group_names}]==] [==[${program}]==] "
                "[==[--gtest_filter=${group_filter}]==])\n"
                "set_tests_properties([==[${name}:${group_names}]==] PROPERTIES "
                "WORKING_DIRECTORY [==[${working_dir}]==] ENVIRONMENT [==[${environment}]==])\n")
        endif()
        set(group_names "")
        set(group_filter "")
        set(group_size 0)
        set(group_members 0)
    endmacro()
    if(NOT one_per_test AND suite_count GREATER 0)
        math(EXPR last "${suite_count} - 1")
        foreach(index RANGE ${last})
            set(suite "${suite_${index}}")
            list(FIND cost_names "${name}:${suite}" cost_index)
            if(cost_index GREATER -1)
                list(GET cost_values ${cost_index} cost)
                string(APPEND script "add_test([==[${name}:${suite}]==] [==[${program}]==] "
                    "[==[--gtest_filter=${suite}.*]==])\n"
                    "set_tests_properties([==[${name}:${suite}]==] PROPERTIES "
                    "WORKING_DIRECTORY [==[${working_dir}]==] ENVIRONMENT [==[${environment}]==] COST ${cost})\n")
                continue()
            endif()
            math(EXPR next_size "${group_size} + ${tests_${index}}")
            if(group_members GREATER_EQUAL group_suites OR (group_members GREATER 0 AND next_size GREATER group_tests))
                flush_group()
            endif()
            if(group_members GREATER 0)
                string(APPEND group_names "+")
                string(APPEND group_filter ":")
            endif()
            string(APPEND group_names "${suite}")
            string(APPEND group_filter "${suite}.*")
            math(EXPR group_size "${group_size} + ${tests_${index}}")
            math(EXPR group_members "${group_members} + 1")
        endforeach()
        flush_group()
    endif()
    file(WRITE "${list_file}" "${script}")
endif()
include("${list_file}")
