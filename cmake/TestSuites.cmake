# Registers a test program's tests with CTest when ctest runs, from the program's own list
# (--gtest_list_tests): one CTest test per test suite, or one per test when the program asks for
# a process per test. Included from the test directory's CTestTestfile; every variable below is
# set by the file that includes it.
#   program         the test program
#   list_file       where the registrations are kept until the program changes
#   one_per_test    ON: a process per test (for tests whose libraries keep process-wide state)
#   environment     the tests' environment (a list of NAME=value)
#   working_dir     the tests' working directory
#   settings_file   the file that sets these (its change registers the tests again)
#   costs_file      "<test> <seconds>" lines of the long tests, which ctest -j starts first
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
    file(STRINGS "${costs_file}" cost_lines REGEX "^[^# ]+ +[0-9]+$")
    foreach(cost_line IN LISTS cost_lines)
        string(REGEX MATCH "^([^ ]+) +([0-9]+)$" cost_line "${cost_line}")
        list(APPEND cost_names "${CMAKE_MATCH_1}")
        list(APPEND cost_values "${CMAKE_MATCH_2}")
    endforeach()
    get_filename_component(name "${program}" NAME_WE)
    string(REPLACE "_Tests" "" name "${name}")
    string(REPLACE ";" "\\;" listing "${listing}")
    string(REPLACE "\n" ";" lines "${listing}")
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
            if(NOT one_per_test)
                set(test_name "${name}:${suite}")
                set(filter "${suite}.*")
            else()
                continue()
            endif()
        elseif(one_per_test AND line MATCHES "^ " AND NOT suite STREQUAL "")
            string(STRIP "${line}" test)
            set(test_name "${name}:${suite}.${test}")
            set(filter "${suite}.${test}")
        else()
            continue()
        endif()
        set(cost "")
        list(FIND cost_names "${test_name}" cost_index)
        if(cost_index GREATER -1)
            list(GET cost_values ${cost_index} cost)
            set(cost " COST ${cost}")
        endif()
        string(APPEND script "add_test([==[${test_name}]==] [==[${program}]==] [==[--gtest_filter=${filter}]==])\n"
            "set_tests_properties([==[${test_name}]==] PROPERTIES WORKING_DIRECTORY [==[${working_dir}]==] "
            "ENVIRONMENT [==[${environment}]==]${cost})\n")
    endforeach()
    file(WRITE "${list_file}" "${script}")
endif()
include("${list_file}")
