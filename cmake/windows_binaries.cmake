# Helpers for the Windows binaries (tqmclose.dll, tqhost.exe).

# tq_version_resource(<target> <file name> <description>): a version resource
# carrying the project's version, compiled into the target.
function(tq_version_resource target file_name description)
  set(TQ_RC_TARGET ${target})
  set(TQ_RC_FILE_NAME ${file_name})
  set(TQ_RC_DESCRIPTION ${description})
  if(file_name MATCHES "\\.dll$")
    set(TQ_RC_FILE_TYPE VFT_DLL)
  else()
    set(TQ_RC_FILE_TYPE VFT_APP)
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version_info.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()

# tq_install_stripped(<target>): installs the target's binary stripped of its debug
# information, which goes into <binary>.debug beside it (found there by the
# debugger through the link the binary keeps to it).
function(tq_install_stripped target)
  install(TARGETS ${target} RUNTIME DESTINATION . LIBRARY DESTINATION .)
  set(objcopy ${CMAKE_OBJCOPY})
  set(strip ${CMAKE_STRIP})
  install(CODE "
    set(binary \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/$<TARGET_FILE_NAME:${target}>\")
    execute_process(COMMAND \"${objcopy}\" --only-keep-debug \"\${binary}\" \"\${binary}.debug\"
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND \"${strip}\" --strip-debug --strip-unneeded \"\${binary}\"
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND \"${objcopy}\" \"--add-gnu-debuglink=\${binary}.debug\" \"\${binary}\"
                    WORKING_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\"
                    COMMAND_ERROR_IS_FATAL ANY)")
endfunction()
