# cmake -DIN=<file> -DOUT=<file.gz> -P Gzip.cmake: compresses a manual page the way Debian
# ships them (best compression, no name or time stamp, so the package is reproducible).
execute_process(COMMAND gzip -9 -n -c "${IN}" OUTPUT_FILE "${OUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${OUT}")
  message(FATAL_ERROR "cannot compress ${IN}")
endif()
