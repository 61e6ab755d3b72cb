# Run by CPack on the staged files: compresses the manual page as Debian wants it (gzip -9n: the
# most compression, no name or time stamp in the header) and puts the changelog beside the
# copyright file as changelog.gz.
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
