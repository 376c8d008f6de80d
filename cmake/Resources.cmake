# vlet_resources(<target> [FUNCTION <name>] TYPE <type> NAME <name> FILE <path> [TYPE ... NAME ... FILE ...]...)
#
# Embeds files in <target> as named resources. At build time the files become constant byte
# tables in a generated source with one function, `void <name>()` (default
# RegisterResources_<target>), that registers them; the program calls it from the start-up step
# of the unit that owns the resources (declare it there: `void RegisterResources_app();`).
# Types and names are letters, digits, '_', '.', '-' and '#'; relative FILE paths are relative
# to the calling folder. A file that changes is embedded again on the next build.

set(VLET_RESOURCES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ResourcesGenerate.cmake)

function(vlet_resources target)
  set(function "")
  set(entries "")
  set(files "")
  set(type "")
  set(name "")
  set(expect "")
  set(keys "")
  foreach(arg IN LISTS ARGN)
    if(expect STREQUAL "")
      if(arg MATCHES "^(FUNCTION|TYPE|NAME|FILE)$")
        set(expect ${arg})
      else()
        message(FATAL_ERROR "vlet_resources(${target}): unexpected argument '${arg}'")
      endif()
      continue()
    endif()
    if(expect STREQUAL "FUNCTION")
      set(function ${arg})
    elseif(expect STREQUAL "TYPE")
      set(type ${arg})
    elseif(expect STREQUAL "NAME")
      set(name ${arg})
    elseif(expect STREQUAL "FILE")
      if(type STREQUAL "" OR name STREQUAL "")
        message(FATAL_ERROR "vlet_resources(${target}): FILE ${arg} needs a TYPE and a NAME before it")
      endif()
      foreach(word IN ITEMS ${type} ${name})
        if(NOT word MATCHES "^[A-Za-z0-9_.#-]+$")
          message(FATAL_ERROR "vlet_resources(${target}): '${word}' is not a valid resource type or name")
        endif()
      endforeach()
      get_filename_component(path ${arg} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      string(TOUPPER "${type}|${name}" key)
      if(key IN_LIST keys)
        message(FATAL_ERROR "vlet_resources(${target}): resource ${type} ${name} given twice")
      endif()
      list(APPEND keys ${key})
      string(APPEND entries "${type}\t${name}\t${path}\n")
      list(APPEND files ${path})
      set(name "")
    endif()
    set(expect "")
  endforeach()
  if(NOT expect STREQUAL "")
    message(FATAL_ERROR "vlet_resources(${target}): ${expect} needs a value")
  endif()
  if(entries STREQUAL "")
    message(FATAL_ERROR "vlet_resources(${target}): no FILE given")
  endif()
  if(function STREQUAL "")
    string(MAKE_C_IDENTIFIER "RegisterResources_${target}" function)
  endif()

  set(dir ${CMAKE_CURRENT_BINARY_DIR}/resources)
  set(manifest ${dir}/${function}.txt)
  set(source ${dir}/${function}.cpp)
  file(CONFIGURE OUTPUT ${manifest} CONTENT "${entries}")
  add_custom_command(
    OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest} -DOUTPUT=${source} -DFUNCTION=${function}
            -P ${VLET_RESOURCES_SCRIPT}
    DEPENDS ${manifest} ${files} ${VLET_RESOURCES_SCRIPT}
    COMMENT "Embedding resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${source})
endfunction()
