# Run by CPack on the staged files: compresses the manual page as Debian wants it (gzip -9n: the
# most compression, no name or time stamp in the header) and puts the changelog beside the
# copyright file as changelog.gz; then gives every staged file and directory its mode.
set(stage ${CPACK_TEMPORARY_DIRECTORY})
file(GLOB_RECURSE pages ${stage}/ventax.1)
file(GLOB_RECURSE copyrights ${stage}/copyright)
if(NOT pages OR NOT copyrights)
  message(FATAL_ERROR "prebuild.cmake: no manual page or copyright file under ${stage}")
endif()
foreach(page ${pages})
  execute_process(COMMAND gzip -9nf ${page} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
get_filename_component(doc_dir ${copyrights} DIRECTORY)
configure_file(${CPACK_VENTAX_PACKAGING_DIR}/changelog ${doc_dir}/changelog COPYONLY)
execute_process(COMMAND gzip -9nf ${doc_dir}/changelog COMMAND_ERROR_IS_FATAL ANY)

# The modes the package gives, whatever the builder's umask and the checkout's modes: directories
# and the programs in bin/ 0755, every other file 0644.
set(open_modes OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
               WORLD_EXECUTE)
file(CHMOD ${stage} PERMISSIONS ${open_modes})
file(GLOB_RECURSE staged LIST_DIRECTORIES true ${stage}/*)
foreach(path ${staged})
  file(RELATIVE_PATH relative ${stage} ${path})
  if(IS_DIRECTORY ${path} OR relative MATCHES "(^|/)bin/[^/]+$")
    file(CHMOD ${path} PERMISSIONS ${open_modes})
  else()
    file(CHMOD ${path} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
endforeach()
