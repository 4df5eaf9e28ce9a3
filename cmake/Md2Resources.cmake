# md2_add_resources(<target> <rc file>)
# Compiles a resource script into <target>: windres links it on Windows; on
# other hosts llvm-rc compiles it to a .res whose bytes are embedded in the
# target and served by platform/resources.
function(md2_add_resources target rcfile)
  get_filename_component(rcfile "${rcfile}" ABSOLUTE)
  if(WIN32)
    target_sources(${target} PRIVATE "${rcfile}")
  else()
    md2_embed_res(${target} "${rcfile}")
  endif()
endfunction()

# Non-Windows: compile with llvm-rc and embed the .res bytes in <target>.
function(md2_embed_res target rcfile)
  # TODO(resources): llvm-rc + embedding; filled in with platform/resources.
endfunction()
