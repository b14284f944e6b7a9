# libclang from Debian's LLVM, for completion in the editor.
set (VEMO_LLVM_ROOT "/usr/lib/llvm-14" CACHE PATH "Where Debian's LLVM lives")
find_library (VEMO_LIBCLANG NAMES clang libclang.so.1 PATHS "${VEMO_LLVM_ROOT}/lib" NO_DEFAULT_PATH REQUIRED)
add_library (vemo_libclang INTERFACE)
target_include_directories (vemo_libclang SYSTEM INTERFACE "${VEMO_LLVM_ROOT}/include")
target_link_libraries (vemo_libclang INTERFACE "${VEMO_LIBCLANG}")
