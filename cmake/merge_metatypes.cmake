# cmake -DOUTPUT=<file> -DINPUTS=<a.json;b.json;...> -P merge_metatypes.cmake
# Joins the meta-type arrays that moc collected for several libraries into one array, the
# input the QML type registration reads for a module whose C++ types span those libraries.
set(entries "")
foreach(input IN LISTS INPUTS)
  file(READ ${input} content)
  string(STRIP "${content}" content)
  # Each input is one JSON array: keep what lies between its brackets.
  string(REGEX REPLACE "^\\[(.*)\\]$" "\\1" content "${content}")
  string(STRIP "${content}" content)
  if(NOT content STREQUAL "")
    list(APPEND entries "${content}")
  endif()
endforeach()
list(JOIN entries ",\n" joined)
file(WRITE ${OUTPUT}.tmp "[\n${joined}\n]\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
