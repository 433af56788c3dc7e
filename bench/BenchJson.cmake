# Shared by the benchmark smoke check and the budget report: reading Google Benchmark's JSON.

# Fails unless `value` is a finite number, at least zero, and above zero when `positive` is 1.
# JSON has no NaN or infinity; the library writes them as bare words, which end up here as text.
function(bench_check_number what value positive)
  if(NOT value MATCHES "^[0-9]+(\\.[0-9]*)?([eE][-+]?[0-9]+)?$")
    message(FATAL_ERROR "${what} is not a finite non-negative number: '${value}'")
  endif()
  if(positive AND value MATCHES "^[0.]+([eE].*)?$")
    message(FATAL_ERROR "${what} is zero")
  endif()
endfunction()

# Reads a benchmark JSON file into `json_var` and its number of benchmarks into `count_var`.
function(bench_read file json_var count_var)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "no benchmark output in ${file}")
  endif()
  file(READ ${file} json)
  string(JSON count ERROR_VARIABLE bad LENGTH "${json}" benchmarks)
  if(bad)
    message(FATAL_ERROR "${file} is not benchmark JSON (${bad})")
  endif()
  set(${json_var} "${json}" PARENT_SCOPE)
  set(${count_var} ${count} PARENT_SCOPE)
endfunction()
