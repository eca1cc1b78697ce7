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

# Unity builds: the sources of one library or test program are compiled a batch at a time, so
# the headers they share are parsed once per batch instead of once per file. Names at file scope
# (unnamed namespaces, statics) must therefore be unique within a target; give a helper a precise
# name rather than excluding its file. -DTARVIN_UNITY_BUILD=OFF builds file by file.
option(TARVIN_UNITY_BUILD "Compile each library and test program in batches of sources" ON)
set(TARVIN_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch")

function(tarvin_unity_build target)
  if(TARVIN_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TARVIN_UNITY_BATCH_SIZE})
    # A deferred call reads its arguments when it runs, so the name is written into it now.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL tarvin_keep_generated_apart [[${target}]])")
  endif()
endfunction()

# Generated sources (embedded bytes and texts, tables) are compiled on their own: they share no
# headers worth batching, their file-scope names are generic, and a batch holding them would
# compile their bytes again whenever a neighbour changes. Runs at the end of the folder, after
# every target_sources() of it.
function(tarvin_keep_generated_apart target)
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    get_source_file_property(generated "${source}" GENERATED)
    string(FIND "${source}" "${CMAKE_BINARY_DIR}/" in_build_tree)
    if(generated OR in_build_tree EQUAL 0)
      set_source_files_properties("${source}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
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
  # A batch parses its headers once already; a precompiled header (14 s and 140 MB to make, a
  # second to load) only pays when files are compiled one by one.
  if(ARG_PCH AND NOT TARVIN_UNITY_BUILD)
    target_precompile_headers(${target} PRIVATE ${ARG_PCH})
  endif()
  if(sources)
    tarvin_unity_build(${target})
  endif()
endfunction()

# tarvin_embed_texts(<output .cpp> <included header> <accessor code> <files...>)
# Writes a source that holds the files' bytes, in order, as `kTexts[]` (std::string_view) in an
# unnamed namespace inside namespace tarvin, followed by the accessor code that hands them out.
# Built-in templates are kept as text in the tree this way; CMake reads them again when one changes.
function(tarvin_embed_texts output include accessor)
  set(code "// Generated by tarvin_embed_texts (cmake/Tarvin.cmake).\n#include ${include}\n\n")
  string(APPEND code "namespace tarvin {\nnamespace {\nconstexpr std::string_view kTexts[] = {\n")
  foreach(file IN LISTS ARGN)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
    file(READ "${file}" hex HEX)
    string(LENGTH "${hex}" hex_length)
    math(EXPR byte_count "${hex_length} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
    string(APPEND code "    std::string_view(\"${escaped}\", ${byte_count}),\n")
  endforeach()
  string(APPEND code "};\n}  // namespace\n\n${accessor}\n\n}  // namespace tarvin\n")
  file(CONFIGURE OUTPUT "${output}" CONTENT "${code}" @ONLY)
endfunction()

# The programs CTest runs, so a build of the suite alone (target tarvin_suite, see the top
# CMakeLists) leaves out the benchmarks, the program and the demos no test starts.
function(tarvin_suite_program target)
  set_property(GLOBAL APPEND PROPERTY TARVIN_SUITE_PROGRAMS ${target})
endfunction()

# tarvin_test(<target> DEPS <targets...>)
# One GoogleTest program of every .cpp in the current folder; each test case becomes a CTest test
# that runs in its own process, headless.
function(tarvin_test target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock tarvin_test_support
                        tarvin_test_no_disk_sync)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  # `if (x) EXPECT_…` is the usual form in tests; GoogleTest's macros end in an else GCC flags.
  target_compile_options(${target} PRIVATE -Wno-dangling-else)
  # A test's own code drives the libraries (built as configured) and spends little time itself;
  # -O1 compiles its batches in about a sixth less CPU than -O2. Only for an optimised build.
  if(CMAKE_BUILD_TYPE STREQUAL "Release")
    target_compile_options(${target} PRIVATE -O1)
  endif()
  tarvin_unity_build(${target})
  tarvin_suite_program(${target})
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
