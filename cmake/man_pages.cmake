# The manual pages of the programs, made from their documents (docs/<program>.md)
# by cmake/man_page.cmake with lowdown, into <build>/man/<program>.1 and, as
# installed, <program>.1.gz. The target man_pages is part of the build.
include(GNUInstallDirs)
option(TQ_MAN_PAGES "Build the manual pages of tqhost and tqdata (needs lowdown)" ON)

# tq_man_page(<program> [SEE_ALSO <page>...]): the section 1 page of the program.
function(tq_man_page program)
  cmake_parse_arguments(M "" "" "SEE_ALSO" ${ARGN})
  set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
  set(document ${PROJECT_SOURCE_DIR}/docs/${program}.md)
  string(REPLACE ";" "," see_also "${M_SEE_ALSO}")
  add_custom_command(
    OUTPUT ${page} ${page}.gz
    COMMAND ${CMAKE_COMMAND} -DINPUT=${document} -DOUTPUT=${page} -DLOWDOWN=${TQ_LOWDOWN}
            -DGZIP=${TQ_GZIP} "-DSOURCE=${PROJECT_NAME} ${PROJECT_VERSION}"
            "-DSEE_ALSO=${see_also}" -P ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
    DEPENDS ${document} ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
    COMMENT "Making the manual page ${program}(1)"
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY TQ_MAN_PAGE_FILES ${page} ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

if(TQ_MAN_PAGES)
  find_program(TQ_LOWDOWN lowdown)
  find_program(TQ_GZIP gzip)
  if(NOT TQ_LOWDOWN OR NOT TQ_GZIP)
    message(FATAL_ERROR "The manual pages are made with lowdown and gzip (the Debian packages "
                        "lowdown and gzip): install them, or configure with -DTQ_MAN_PAGES=OFF")
  endif()
  tq_man_page(tqhost SEE_ALSO "tqdata(1)")
  tq_man_page(tqdata SEE_ALSO "tqhost(1)")
  get_property(files GLOBAL PROPERTY TQ_MAN_PAGE_FILES)
  add_custom_target(man_pages ALL DEPENDS ${files})
endif()
