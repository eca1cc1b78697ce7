# Build helpers shared by every folder.

# Adds every immediate sub-folder of the current folder that has a CMakeLists.txt, in name order,
# so a new subsystem folder joins the build without touching its parent.
function(tarvin_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt")
      add_subdirectory("${child}")
    endif()
  endforeach()
endfunction()

# Precompiled headers of the Qt-heavy runtime targets (their folders pass PCH ${TARVIN_QT_PCH}).
set(TARVIN_QT_PCH <QtGui/QImage> <QtGui/QPainter> <QtWidgets/QWidget> <memory> <string> <vector>)

# tarvin_library(<target> [DEPS <libraries...>] [PCH <headers...>] [SOURCES <generated files...>])
# One static library of every .cpp in the current folder (not recursive) and of the generated
# sources given. Its headers are included
# as "<folder path below src>/<name>.h". DEPS declares what the library uses: the project's own
# libraries (tarvin_*) link PUBLIC, so their users see their headers too; every other library (Qt,
# SQLCipher, libzip, curl, OpenSSL) links PRIVATE, so its headers stay inside the library that
# declares it. There is no include path for all of src: each library gets an include root of its
# own in the build tree that holds only its folder, so a library sees only the headers of itself
# and of what it declares (and what those declare). scripts/check_layers.py reads DEPS from here.
function(tarvin_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;PCH;SOURCES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  list(APPEND sources ${ARG_SOURCES})
  # A folder of headers only is an interface library: it is used, never linked.
  set(scope PUBLIC)
  if(sources)
    add_library(${target} STATIC ${sources})
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}/src" "${CMAKE_CURRENT_SOURCE_DIR}")
  set(root "${CMAKE_BINARY_DIR}/include/${target}")
  get_filename_component(parent "${root}/${folder}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${folder}" SYMBOLIC)
  target_include_directories(${target} ${scope} "${root}")
  foreach(dep IN LISTS ARG_DEPS)
    if(dep MATCHES "^tarvin_" OR scope STREQUAL "INTERFACE")
      target_link_libraries(${target} ${scope} ${dep})
    else()
      target_link_libraries(${target} PRIVATE ${dep})
    endif()
  endforeach()
  if(ARG_PCH)
    target_precompile_headers(${target} PRIVATE ${ARG_PCH})
  endif()
endfunction()

# tarvin_test(<target> DEPS <targets...>)
# One GoogleTest program of every .cpp in the current folder; each test case becomes a CTest test
# that runs in its own process, headless.
function(tarvin_test target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock tarvin_test_support)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# tarvin_benchmark(<target> <source> DEPS <targets...>)
function(tarvin_benchmark target source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${target} ${source})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
endfunction()
