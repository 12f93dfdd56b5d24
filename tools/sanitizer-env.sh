# The sanitizers' settings for the programs of the sanitizer build; sourced, not run.
# Full unwinding on malloc, so that a leak inside a library without frame pointers still shows the
# library's function and the suppressions can name it.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:fast_unwind_on_malloc=0"
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
