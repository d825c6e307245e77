# SPDX-License-Identifier: MIT
# Turns the by-name property writes uic generates for the control kit's
# properties (w->setProperty("Label_Width", QVariant(30));) into calls of their
# setters (w->SetLabel_Width(30);): the same setter runs, without looking the
# name up in the meta-object and without a QVariant on the way.
# A name is rewritten only when every kit header that declares the property
# gives it the setter Set<Name>; any other write stays as uic wrote it.
#   cmake -DIN=form_ui.h -DOUT=form_ui.h -DKIT_DIR=controls -P qz_uic_kit_setters.cmake
file(GLOB headers "${KIT_DIR}/*.h")
set(direct "")
set(other "")
foreach(header IN LISTS headers)
  file(STRINGS "${header}" declarations REGEX "Q_PROPERTY\\(")
  foreach(line IN LISTS declarations)
    if(line MATCHES "Q_PROPERTY\\([^ ]+ \\*?([A-Za-z0-9_]+) READ [A-Za-z0-9_]+ WRITE ([A-Za-z0-9_]+)")
      if(CMAKE_MATCH_2 STREQUAL "Set${CMAKE_MATCH_1}")
        list(APPEND direct ${CMAKE_MATCH_1})
      else()
        list(APPEND other ${CMAKE_MATCH_1})
      endif()
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES direct)
if(other)
  list(REMOVE_ITEM direct ${other})
endif()

file(READ "${IN}" text)
foreach(name IN LISTS direct)
  string(REGEX REPLACE "->setProperty\\(\"${name}\", QVariant(::fromValue)?\\(([^\n]*)\\)\\);"
                       "->Set${name}(\\2);" text "${text}")
endforeach()
# Every write of such a property must have been rewritten.  One that is left
# means uic now writes properties in a form the pattern above does not know:
# stop the build here rather than leave it to the slower by-name path unseen.
foreach(name IN LISTS direct)
  string(REGEX MATCH "[^\n]*setProperty\\([^\n]*\"${name}\"[^\n]*" left "${text}")
  if(left)
    message(FATAL_ERROR "qz_uic_kit_setters: uic's output has a form this rewrite does not know; "
                        "the property ${name} is left as written:\n  ${left}\n"
                        "Adapt the pattern in ${CMAKE_CURRENT_LIST_FILE} to this uic.")
  endif()
endforeach()
file(WRITE "${OUT}" "${text}")
