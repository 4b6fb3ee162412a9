# Run on the configuration header of Expat's CMake build (FILE): it defines XML_DTD and XML_NS
# empty where Debian's build of the same source (autotools) defines them as 1, and a fix Debian
# carries in that source tests "#if XML_DTD == 1", which an empty definition fails to compile.
file(READ ${FILE} text)
string(REGEX REPLACE "#define (XML_DTD|XML_NS)\n" "#define \\1 1\n" text "${text}")
file(WRITE ${FILE} "${text}")
