# Warnings are set per target, never for the whole directory.
function(vesk_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion-null)
  if(VESK_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# A test executable: GoogleTest with our main() (tests/support/test_main.cpp), run under the offscreen
# platform, one ctest entry per test case.
# LABELS marks its cases, e.g. "slow" for those that a quick local run skips (ctest -LE slow).
function(vesk_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  vesk_target_options(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} vesk_test_support GTest::gtest vesk_test_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${T_LABELS}"
    TIMEOUT 120)
endfunction()

# Fails the configuration when a target links one of the forbidden targets,
# itself or through anything it links: the terminal parts of the program
# must not pull in a library they have no use for (QtWidgets, say).
function(vesk_forbid_link target)
  set(forbidden "")
  foreach(name IN LISTS ARGN)
    get_target_property(real ${name} ALIASED_TARGET)
    list(APPEND forbidden ${name} ${real})
  endforeach()
  set(queue ${target})
  set(seen "")
  while(queue)
    list(POP_FRONT queue current)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" current "${current}")
    if(NOT TARGET "${current}" OR current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(real ${current} ALIASED_TARGET)
    if(current IN_LIST forbidden OR (real AND real IN_LIST forbidden))
      message(FATAL_ERROR "${target} links ${current}, which it must not (through: ${seen})")
    endif()
    if(real)
      set(current ${real})
    endif()
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(deps ${current} ${property})
      if(deps)
        list(APPEND queue ${deps})
      endif()
    endforeach()
  endwhile()
endfunction()
