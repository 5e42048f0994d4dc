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
if(NOT EXISTS "${program}")
    get_filename_component(name "${program}" NAME)
    add_test("${name}_NOT_BUILT" "${name}_NOT_BUILT")
    return()
endif()
if(NOT EXISTS "${list_file}" OR NOT "${list_file}" IS_NEWER_THAN "${program}"
        OR NOT "${list_file}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}"
        OR NOT "${list_file}" IS_NEWER_THAN "${settings_file}")
    execute_process(COMMAND "${program}" --gtest_list_tests
        WORKING_DIRECTORY "${working_dir}" TIMEOUT 120
        OUTPUT_VARIABLE listing RESULT_VARIABLE result ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Could not list the tests of ${program} (${result}):\n${errors}")
    endif()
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
        string(APPEND script "add_test([==[${test_name}]==] [==[${program}]==] [==[--gtest_filter=${filter}]==])\n"
            "set_tests_properties([==[${test_name}]==] PROPERTIES WORKING_DIRECTORY [==[${working_dir}]==] "
            "ENVIRONMENT [==[${environment}]==])\n")
    endforeach()
    file(WRITE "${list_file}" "${script}")
endif()
include("${list_file}")
