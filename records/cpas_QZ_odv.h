#pragma once
// SPDX-License-Identifier: MIT
// Record objects and record lists (unit cpas_QZ_odv).
//
//   cpas_QZ_odv_roles.h   field type codes and letters, name roles, component binding
//   cpas_QZ_odv_record.h  TQZRecord: description, values, forms and frames, UPDATE and INSERT
//   cpas_QZ_odv_list.h    TQZList: the owned records, the list query
//   cpas_QZ_odv_mask.h    reading and writing one bound form component

#include "records/cpas_QZ_odv_list.h"
#include "records/cpas_QZ_odv_record.h"
#include "records/cpas_QZ_odv_roles.h"
