#pragma once
// SPDX-License-Identifier: MIT
// The control kit (unit cprg_QZ_Controls).
//
//   cprg_QZ_Controls_colors.h   TColor, default state colours, painting
//   cprg_QZ_Controls_manager.h  qz::ControlManager, what a control needs of its form manager
//   cprg_QZ_Controls_base.h     Tqzm, TLabelPos, TAlignment, the value protocol
//   cprg_QZ_Controls_edit.h     Tqzm_EDT_, Tqzm_EDI_, Tqzm_EDC_, Tqzm_MEM_
//   cprg_QZ_Controls_date.h     Tqzm_EDD_
//   cprg_QZ_Controls_panel.h    Tqzm_PAN_Bottom
//   cprg_QZ_Controls_check.h    Tqzm_CHK_
//   cprg_QZ_Controls_label.h    Tqzm_LAB_
//   cprg_QZ_Controls_codes.h    qz::CodeList, the code list of the list kinds
//   cprg_QZ_Controls_list.h     Tqzm_CMB_, Tqzm_RBN_ and their common part
//   cprg_QZ_Controls_listbound.h Tqzm_CMX_, Tqzm_CMZ_ (QzmLixFill; the list table
//                                LIX_Listen is made by database/cprg_QZ_SQX_schema.h)
//   cprg_QZ_Controls_form_manager.h  TQZM_, the form data manager
//   cprg_QZ_Controls_record_fields.h qz::RecordFields, what TQZM_ needs of a record
//   cprg_QZ_Controls_name_roles.h    qz::nameRole, the columns a name makes key,
//                                    running number, permanent id or correction

#include "controls/cprg_QZ_Controls_base.h"
#include "controls/cprg_QZ_Controls_colors.h"
#include "controls/cprg_QZ_Controls_date.h"
#include "controls/cprg_QZ_Controls_edit.h"
#include "controls/cprg_QZ_Controls_form_manager.h"
#include "controls/cprg_QZ_Controls_manager.h"
#include "controls/cprg_QZ_Controls_name_roles.h"
#include "controls/cprg_QZ_Controls_panel.h"
#include "controls/cprg_QZ_Controls_check.h"
#include "controls/cprg_QZ_Controls_label.h"
#include "controls/cprg_QZ_Controls_list.h"
#include "controls/cprg_QZ_Controls_listbound.h"
