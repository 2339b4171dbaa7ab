# Makes the small ICU data package of the static program (see
# cmake/icu_small_data.cpp) out of the installed data archive.
#   -DARCHIVE=libicudata.a -DNAME=icudt72l -DAR=ar -DOBJCOPY=objcopy
#   -DICUPKG=icupkg -DOUT=<dir>/icudt72l.dat
set(work "${OUT}.work")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}/items" "${work}/package")
function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${work}" RESULT_VARIABLE status
                  OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}: ${errors}")
  endif()
endfunction()
# The archive holds one object whose read-only data is the whole package.
run("${AR}" x "${ARCHIVE}" "${NAME}_dat.o")
run("${OBJCOPY}" -O binary -j .rodata "${NAME}_dat.o" "package/${NAME}.dat")
file(WRITE "${work}/items.txt"
  "brkitr/char.brk\nbrkitr/root.res\nbrkitr/res_index.res\nres_index.res\nuemoji.icu\n")
run("${ICUPKG}" -x items.txt -d items "package/${NAME}.dat")
# brkitr/root.res names the other break rules too, which are left out: only
# the character rules are ever opened.
get_filename_component(out_dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
run("${ICUPKG}" --ignore-deps -tl -a items.txt -s items new "${OUT}")
file(REMOVE_RECURSE "${work}")
