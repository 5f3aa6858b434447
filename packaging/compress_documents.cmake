# Run by CPack on its staging tree before the package is made: compresses
# each manual page and the changelog as Debian expects of a native package
# (changelog.gz), with gzip -9n: no name or time stored, so the package's
# bytes do not depend on when it was built.
file(GLOB_RECURSE documents "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/man?/*.[1-9]"
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/doc/vx4utils/changelog")
foreach(document IN LISTS documents)
  execute_process(COMMAND gzip -9nf "${document}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip failed on ${document}")
  endif()
endforeach()
