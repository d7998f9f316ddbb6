# Every test executable (a target named *_tests) run once more as one process, its tests in a
# shuffled order, so that a test that passes only after or before another shows. The runs carry the
# label "shuffled"; the test presets run them apart from the tests one by one.
function(vazari_shuffled_runs dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE" AND target MATCHES "_tests$")
      get_target_property(folder ${target} BINARY_DIR)
      add_test(NAME ${target}.shuffled
        COMMAND ${target} --gtest_shuffle --gtest_random_seed=${VAZARI_SHUFFLE_SEED}
        WORKING_DIRECTORY ${folder})
      set_tests_properties(${target}.shuffled PROPERTIES LABELS shuffled)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    vazari_shuffled_runs(${subdir})
  endforeach()
endfunction()
