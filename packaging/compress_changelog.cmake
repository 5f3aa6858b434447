# Run by CPack on its staging tree before the package is made: a native
# Debian package carries its changelog as changelog.gz, compressed with
# gzip -9n (no name or time stored) like the manual pages.
file(GLOB_RECURSE changelogs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/doc/vx4utils/changelog")
foreach(changelog IN LISTS changelogs)
  execute_process(COMMAND gzip -9nf "${changelog}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip failed on ${changelog}")
  endif()
endforeach()
