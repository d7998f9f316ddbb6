# A layer of windows: every source file of the calling folder in one static library.
function(vazari_layer name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/platform)
    target_link_libraries(${name} PUBLIC ${ARGN})
    vazari_pch(${name} widgets)
  endif()
endfunction()

# The tests of a layer: every source file of the calling folder in one test executable.
function(vazari_layer_tests layer)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources AND TARGET ${layer})
    add_executable(${layer}_tests ${sources})
    target_link_libraries(${layer}_tests PRIVATE ${layer} test_support test_main GTest::gtest Qt6::Test)
    vazari_pch(${layer}_tests tests)
    gtest_discover_tests(${layer}_tests DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# Precompiled headers (VAZARI_PCH): the Qt and test-framework headers that most sources include.
# The default build goes without, so it keeps checking that every source includes what it uses.
function(vazari_pch target kind)
  if(VAZARI_PCH)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${kind}.h)
  endif()
endfunction()
