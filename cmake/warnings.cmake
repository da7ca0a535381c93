# SPDX-License-Identifier: MIT
# Every target of the project gets the same warnings; CI turns them into errors.
function(orvi_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(ORVI_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The figures depend on the last bit of single-precision sums: no fused
# multiply-add, no fast-math, ever.
function(orvi_exact_math target)
  target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math)
endfunction()
