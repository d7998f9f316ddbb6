# Puts the include root before what links the target (an interface library has only that).
function(vazari_publish target root)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# A layer's include root: a folder that holds only the layer (as a link to the calling source
# folder), so that "<layer>/x.h" is found by the layer and by what links it, and a layer cannot
# include the headers of a layer it does not link. The folder's name is the layer's unless given.
function(vazari_include_root target)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  if(ARGC GREATER 1)
    set(folder ${ARGV1})
  endif()
  set(root ${CMAKE_BINARY_DIR}/include_roots/${target})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  endif()
  vazari_publish(${target} ${root})
endfunction()

# A library's public headers: an include root whose folder <folder> holds links to the named headers
# of the calling source folder only, so that "<folder>/x.h" is found by what links the library for
# those headers and for no other header beside them.
function(vazari_public_headers target folder)
  set(root ${CMAKE_BINARY_DIR}/public_headers/${target})
  file(MAKE_DIRECTORY ${root}/${folder})
  foreach(header ${ARGN})
    if(NOT EXISTS ${root}/${folder}/${header})
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/${folder}/${header} SYMBOLIC)
    endif()
  endforeach()
  vazari_publish(${target} ${root})
endfunction()

# A layer of windows: every source file of the calling folder in one static library.
function(vazari_layer name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(${name} STATIC ${sources})
    vazari_include_root(${name})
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
