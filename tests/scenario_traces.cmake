# add_scenario(NAME SCRIPT): the test scenario.NAME plays SCRIPT against the
# whole game in virtual time; trace.NAME plays it again and compares the
# trace it writes, byte for byte, with traces/NAME.jsonl in the calling
# folder. The target scenario-traces records those files anew, for a change
# that alters a trace on purpose.
function(add_scenario name script)
    set(files ${VALDRIN_ASSET_DIR}/files)
    add_test(NAME scenario.${name} COMMAND valdrin-scenario ${script} --files ${files})
    add_test(NAME trace.${name}
        COMMAND ${PROJECT_SOURCE_DIR}/tests/scenarios/check_trace.sh
            $<TARGET_FILE:valdrin-scenario> ${script} ${files}
            ${CMAKE_CURRENT_SOURCE_DIR}/traces/${name}.jsonl
            ${CMAKE_CURRENT_BINARY_DIR}/traces/${name}.jsonl)
    set_tests_properties(scenario.${name} trace.${name} PROPERTIES TIMEOUT 60)
endfunction()

add_custom_target(scenario-traces
    COMMAND ${CMAKE_COMMAND} -E env VALDRIN_RECORD_TRACES=1
        ${CMAKE_CTEST_COMMAND} -R "^trace\\." --output-on-failure
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    COMMENT "Recording the trace of every scenario script")
add_dependencies(scenario-traces valdrin-scenario)
