# Mirrors every file of SOURCE into DEST (README files excepted), replacing changed ones.
file(MAKE_DIRECTORY "${DEST}")
file(GLOB_RECURSE files RELATIVE "${SOURCE}" "${SOURCE}/*")
list(FILTER files EXCLUDE REGEX "\\.md$")
# The stock and document templates are built into the program and never read from a program folder.
list(FILTER files EXCLUDE REGEX "^grf/(stock|documents)/")
foreach(f IN LISTS files)
  configure_file("${SOURCE}/${f}" "${DEST}/${f}" COPYONLY)
endforeach()
