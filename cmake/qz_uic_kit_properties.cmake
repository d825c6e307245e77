# SPDX-License-Identifier: MIT
# Prepares a stored form for uic: every property whose name starts with a
# capital letter (the control kit's Q_PROPERTYs: Label_Width, QzmText, ReadOnly
# ...; Qt's own start in lower case) is marked stdset="0", so that uic sets it
# with setProperty() by name instead of calling a setter it would guess as
# setLabel_Width().  The form file itself stays as Qt Designer writes it.
#   cmake -DIN=form.ui -DOUT=form_for_uic.ui -P qz_uic_kit_properties.cmake
file(READ "${IN}" text)
string(REGEX REPLACE "<property name=\"([A-Z][A-Za-z0-9_]*)\">" "<property name=\"\\1\" stdset=\"0\">" text "${text}")
file(WRITE "${OUT}" "${text}")
