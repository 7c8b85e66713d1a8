# The ways the game's tests are added, shared by every folder of tests.

# add_screen_test(NAME SOURCE...): unit tests of the screens on the headless
# harness (tests/support).
function(add_screen_test name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE valdrin_test_harness valdrin_screens GTest::gtest_main)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30)
endfunction()

# add_x_test(NAME COMMAND [ARG...]): COMMAND on a private X server of its own
# (tests/sdl/with-xvfb.sh), every wait inside bounded.
function(add_x_test name command)
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/sdl/with-xvfb.sh ${command} ${ARGN})
    set_tests_properties(${name} PROPERTIES TIMEOUT 120)
endfunction()

# add_snapshot_table(REFERENCES_TARGET): one ctest snapshot.NAME for each row
# of the calling folder's snapshots.txt, drawn by valdrin-snapshot and
# compared with the folder's reference/NAME.png, and a target that rewrites
# those references.
function(add_snapshot_table references_target)
    set(table ${CMAKE_CURRENT_SOURCE_DIR}/snapshots.txt)
    set(references ${CMAKE_CURRENT_SOURCE_DIR}/reference)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${references})

    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
    file(STRINGS ${table} rows REGEX "^[A-Za-z0-9]")
    foreach(row ${rows})
        string(REGEX MATCH "^[^ \t]+" name "${row}")
        add_test(NAME snapshot.${name}
            COMMAND valdrin-snapshot ${table} ${references} --only ${name} --check
                --out ${CMAKE_CURRENT_BINARY_DIR}/snapshots)
        set_tests_properties(snapshot.${name} PROPERTIES TIMEOUT 60)
    endforeach()
    add_custom_target(${references_target}
        COMMAND valdrin-snapshot ${table} ${references} --update
        DEPENDS valdrin-snapshot
        COMMENT "Writing the snapshot reference pictures in ${rel}")
endfunction()
