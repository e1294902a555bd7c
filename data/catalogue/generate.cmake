# Writes one program folder's catalogue files from the shared sources:
#   cmake -DCATALOGUE_DIR=<sources> -DOUTPUT_DIR=<folder> -DMODELS=1,2,3,4
#         -DSERIAL_EEPROM_MODELS=2,3 -P generate.cmake
# For every model N: the chip lists N-chip12bit.ini, N-chip14bit.ini, N-chip16bit.ini,
# N-eeprom.ini and N-chip.ini (section names only), and the parameter file N-chip0.ini
# that holds every chip of the model. Models without serial EEPROMs get an empty
# N-eeprom.ini and no serial-EEPROM sections.
cmake_minimum_required(VERSION 3.25)

foreach(var CATALOGUE_DIR OUTPUT_DIR MODELS SERIAL_EEPROM_MODELS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "catalogue: ${var} is not set")
  endif()
endforeach()
string(REPLACE "," ";" MODELS "${MODELS}")
string(REPLACE "," ";" SERIAL_EEPROM_MODELS "${SERIAL_EEPROM_MODELS}")

# A source file as text that starts and ends with a line break, without its
# comment lines (those that start with "#").
function(read_source name out_var)
  file(READ "${CATALOGUE_DIR}/${name}" text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(PREPEND text "\n")
  string(APPEND text "\n")
  string(REGEX REPLACE "\n#[^\n]*" "" text "${text}")
  string(REGEX REPLACE "\n\n\n+" "\n\n" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# The section names of a text, in file order.
function(section_names text out_var)
  string(REGEX MATCHALL "\n\\[[^]\n]+\\]" heads "${text}")
  set(names "")
  foreach(head IN LISTS heads)
    string(REGEX REPLACE "^\n\\[(.*)\\]$" "\\1" name "${head}")
    list(APPEND names "${name}")
  endforeach()
  set(${out_var} "${names}" PARENT_SCOPE)
endfunction()

# The configuration-word sets: the key lines of each section of fuses.ini.
read_source(fuses.ini fuse_text)
section_names("${fuse_text}" fuse_sets)
foreach(set_name IN LISTS fuse_sets)
  string(FIND "${fuse_text}" "\n[${set_name}]\n" pos)
  string(LENGTH "\n[${set_name}]\n" head_length)
  math(EXPR pos "${pos} + ${head_length}")
  string(SUBSTRING "${fuse_text}" ${pos} -1 body)
  string(FIND "${body}" "\n[" end)
  if(NOT end EQUAL -1)
    string(SUBSTRING "${body}" 0 ${end} body)
  endif()
  string(STRIP "${body}" body)
  set(FUSE_SET_${set_name} "${body}")
endforeach()

# A chip source with every "@fuses=<set>" line replaced by the lines of that set.
function(read_chips name out_text out_names)
  read_source(${name} text)
  string(REGEX MATCHALL "\n@fuses=[^\n]*" refs "${text}")
  list(REMOVE_DUPLICATES refs)
  foreach(ref IN LISTS refs)
    string(REGEX REPLACE "^\n@fuses=" "" set_name "${ref}")
    string(STRIP "${set_name}" set_name)
    if(NOT DEFINED FUSE_SET_${set_name})
      message(FATAL_ERROR "catalogue: ${name} names the unknown set \"${set_name}\"")
    endif()
    string(REPLACE "${ref}\n" "\n${FUSE_SET_${set_name}}\n" text "${text}")
  endforeach()
  section_names("${text}" names)
  string(STRIP "${text}" text)
  set(${out_text} "${text}\n" PARENT_SCOPE)
  set(${out_names} "${names}" PARENT_SCOPE)
endfunction()

read_chips(chips-12bit.ini text_12 names_12)
read_chips(chips-14bit.ini text_14 names_14)
read_chips(chips-16bit.ini text_16 names_16)
read_chips(eeprom.ini text_ee names_ee)

# A chip name twice would make the lookup take whichever section comes first.
set(all_names ${names_12} ${names_14} ${names_16} ${names_ee})
set(seen "")
foreach(name IN LISTS all_names)
  string(TOUPPER "${name}" key)
  if(key IN_LIST seen)
    message(FATAL_ERROR "catalogue: chip \"${name}\" is defined twice")
  endif()
  list(APPEND seen "${key}")
endforeach()

function(list_text out_var)
  set(text "")
  foreach(name IN LISTS ARGN)
    string(APPEND text "[${name}]\n")
  endforeach()
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

list_text(list_12 ${names_12})
list_text(list_14 ${names_14})
list_text(list_16 ${names_16})
list_text(list_ee ${names_ee})

foreach(model IN LISTS MODELS)
  set(prefix "${OUTPUT_DIR}/${model}")
  file(WRITE "${prefix}-chip12bit.ini" "${list_12}")
  file(WRITE "${prefix}-chip14bit.ini" "${list_14}")
  file(WRITE "${prefix}-chip16bit.ini" "${list_16}")
  if(model IN_LIST SERIAL_EEPROM_MODELS)
    file(WRITE "${prefix}-eeprom.ini" "${list_ee}")
    file(WRITE "${prefix}-chip.ini" "${list_12}${list_14}${list_16}${list_ee}")
    file(WRITE "${prefix}-chip0.ini" "${text_12}\n${text_14}\n${text_16}\n${text_ee}")
  else()
    file(WRITE "${prefix}-eeprom.ini" "")
    file(WRITE "${prefix}-chip.ini" "${list_12}${list_14}${list_16}")
    file(WRITE "${prefix}-chip0.ini" "${text_12}\n${text_14}\n${text_16}")
  endif()
endforeach()
