# Writes the page's shell with the worksheet's fonts embedded:
#   cmake -DSHELL=... -DOUTPUT=... -DWORK=... -DPYFTSUBSET=... -DBASE64=...
#         -DFONTS="family|weight|file;..." -P embed_fonts.cmake
# Each font is cut by fonttools' subsetter to the characters of Latin and
# German text and embedded as WOFF2 in an @font-face rule, so that the page
# stays one file that loads nothing and prints the same letters everywhere.
# The rules replace the line "/* embedded fonts */" of the shell.

# Basic Latin, Latin-1, Latin Extended-A (Œ, Š, Ž ...), and the punctuation
# of German text: dashes, quotes „“‚‘ ‹›, the ellipsis, the euro sign.
set(unicodes "U+0020-007E,U+00A0-017F,U+2013-2014,U+2018-201A,U+201C-201E,U+2026,U+2039-203A,U+20AC")
set(marker "/* embedded fonts */")

file(MAKE_DIRECTORY ${WORK})
set(rules "")
foreach(font IN LISTS FONTS)
  string(REPLACE "|" ";" parts "${font}")
  list(GET parts 0 family)
  list(GET parts 1 weight)
  list(GET parts 2 file)
  get_filename_component(stem ${file} NAME_WE)
  set(woff2 ${WORK}/${stem}.woff2)
  # --name-IDs=* keeps the fonts' copyright and licence notices; hints, which
  # only help small text on screens, are dropped.
  execute_process(
    COMMAND ${PYFTSUBSET} ${file} --unicodes=${unicodes} --flavor=woff2
            --layout-features=kern,liga --name-IDs=* --notdef-outline --no-hinting
            --output-file=${woff2}
    RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pyftsubset failed on ${file}: ${errors}")
  endif()
  execute_process(COMMAND ${BASE64} -w0 ${woff2} OUTPUT_VARIABLE data RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "base64 failed on ${woff2}")
  endif()
  string(APPEND rules "@font-face { font-family: \"${family}\"; font-weight: ${weight}; "
         "font-style: normal; src: url(data:font/woff2;base64,${data}) format(\"woff2\"); }\n  ")
endforeach()

file(READ ${SHELL} shell)
string(FIND "${shell}" "${marker}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${SHELL} lacks the line ${marker}")
endif()
string(REPLACE "${marker}" "${rules}" shell "${shell}")
file(WRITE ${OUTPUT} "${shell}")
