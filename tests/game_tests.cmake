# The ways the game's tests are added, shared by every folder of tests.

# add_screen_test(NAME SOURCE...): unit tests of the screens on the headless
# back end; traced_game.h is theirs to include.
function(add_screen_test name)
    add_executable(${name} ${ARGN})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE valdrin_headless valdrin_screens GTest::gtest_main)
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
#
# valdrin-snapshot reads tests/sdl/snapshots.txt and tests/sdl/reference of
# a repository tree; a folder other than tests/sdl gets a view of ours in
# the build tree in which they are its own.
function(add_snapshot_table references_target)
    set(dir ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    if(rel STREQUAL "tests/sdl")
        set(repo ${PROJECT_SOURCE_DIR})
    else()
        set(repo ${CMAKE_CURRENT_BINARY_DIR}/snapshot-view)
        get_filename_component(parent ${repo}/${rel} DIRECTORY)
        file(MAKE_DIRECTORY ${repo}/tests/sdl ${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/assets ${repo}/assets SYMBOLIC)
        file(CREATE_LINK ${dir} ${repo}/${rel} SYMBOLIC)
        file(CREATE_LINK ${dir}/snapshots.txt ${repo}/tests/sdl/snapshots.txt SYMBOLIC)
        file(CREATE_LINK ${dir}/reference ${repo}/tests/sdl/reference SYMBOLIC)
    endif()

    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${dir}/snapshots.txt)
    file(STRINGS ${dir}/snapshots.txt rows REGEX "^[A-Za-z0-9]")
    foreach(row ${rows})
        string(REGEX MATCH "^[^ \t]+" name "${row}")
        add_test(NAME snapshot.${name}
            COMMAND valdrin-snapshot --repo ${repo} --only ${name} --check
                --out ${CMAKE_CURRENT_BINARY_DIR}/snapshots)
        set_tests_properties(snapshot.${name} PROPERTIES TIMEOUT 60)
    endforeach()
    add_custom_target(${references_target}
        COMMAND valdrin-snapshot --repo ${repo} --update
        DEPENDS valdrin-snapshot
        COMMENT "Writing the snapshot reference pictures in ${rel}/reference")
endfunction()
