// The static program's dlopen: ICU's portability layer (putil) carries a
// wrapper around dlopen for ICU's plug-in loader, so linking the archive
// brings in glibc's static dlopen, and the linker warns that a static dlopen
// needs the shared libraries of the same glibc at run time. The program never
// loads plug-ins (the loader is not even linked), and a shared library loaded
// into a static program could not use its ICU anyway. The link passes
// --wrap=dlopen, so every call lands here and fails as an absent library
// does; glibc's dlopen, and its warning, stay out of the program.

extern "C" void* __wrap_dlopen(const char* /*file*/, int /*mode*/) {
  return nullptr;
}
