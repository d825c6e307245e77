#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The counting of a load run, shared by scripts/load-run.sh and
# scripts/fault-runs.sh: what the qz-demo-load workers reported (their stdout
# in WORK/w*.out) against what the database holds, read with the mariadb
# client.  Source this file; the caller defines sql, which runs one statement
# on the run's database and prints its rows tab-separated without a header
# (mariadb -N -B), and then calls
#
#     qz_load_count WORK WORKERS COUNT
#
# which sets the figures below as shell variables (WORK/rows.txt keeps the
# stored persons as "id name first-name").
#
#   expected                 persons the run meant to save (WORKERS x COUNT)
#   claimed_inserts/updates  saves reported as stored ("INSERT ...", "UPDATE ...")
#   claimed_settings         setting rounds reported as stored
#   failed_inserts/updates   saves reported failed ("FAILED ...")
#   unknown_inserts/updates  saves reported "möglicherweise gespeichert" ("UNKNOWN ...")
#   found_rows               person rows of the run stored
#   found_persons            distinct persons among them
#   extra_rows               rows beyond one per person (doubles)
#   found_updated            persons whose row carries the UPDATE's first name
#   doubled_names/keys/perm  names, keys, permanent keys stored more than once
#   false_inserts            INSERT reported with a key whose row is not that person
#   claimed_twice            a key reported for two INSERTs
#   false_updates            UPDATE reported whose row does not carry it
#   false_failures           saves reported failed whose write is stored
#   unknown_stored           saves reported unknown whose write is stored
#   audit_expected           audit lines the stored writes call for (one each)
#   audit_reported           audit lines the saves reported as written
#   audit_found              audit lines of the run stored
#   audit_missing            stored writes without their audit line
#   audit_orphans            audit lines whose write is not stored
#   doubled_audit_keys       audit line keys stored twice
#   doubled_settings, setting_rows, settings_last_value   the settings table
#   failed_saves, unknown_saves, lost_audit_reported, error_entries,
#   recovered_clashes        sums of the workers' DONE lines

qz_load_count() {
  local work="$1" workers="$2" count="$3"
  cat "$work"/w*.out >"$work/all.out" 2>/dev/null || : >"$work/all.out"
  claimed_inserts=$(grep -c '^INSERT ' "$work/all.out")
  claimed_updates=$(grep -c '^UPDATE ' "$work/all.out")
  claimed_settings=$(grep -c '^SETTING ' "$work/all.out")
  failed_inserts=$(grep -c '^FAILED INSERT ' "$work/all.out")
  failed_updates=$(grep -c '^FAILED UPDATE ' "$work/all.out")
  unknown_inserts=$(grep -c '^UNKNOWN INSERT ' "$work/all.out")
  unknown_updates=$(grep -c '^UNKNOWN UPDATE ' "$work/all.out")
  expected=$((workers * count))

  # Rows as stored: "id name first-name" of every person of the run.
  sql "SELECT PER_ID, PER_Name, PER_Vorname FROM PER_Personen WHERE PER_Name LIKE 'W%-%' ORDER BY PER_ID" >"$work/rows.txt"
  found_rows=$(wc -l <"$work/rows.txt")
  found_persons=$(awk '{print $2}' "$work/rows.txt" | sort -u | wc -l)
  extra_rows=$((found_rows - found_persons))
  doubled_names=$(sql "SELECT COUNT(*) FROM (SELECT PER_Name FROM PER_Personen GROUP BY PER_Name HAVING COUNT(*)>1) d")
  doubled_keys=$(sql "SELECT COUNT(*) FROM (SELECT PER_ID FROM PER_Personen GROUP BY PER_ID HAVING COUNT(*)>1) d")
  doubled_perm=$(sql "SELECT COUNT(*) FROM (SELECT PER_ID_PERM FROM PER_Personen GROUP BY PER_ID_PERM HAVING COUNT(*)>1) d")
  found_updated=$(awk '$3 == "upd-" $2' "$work/rows.txt" | wc -l)
  # False successes: an INSERT reported with a key whose row is not that person,
  # a key reported twice, an UPDATE reported whose row does not carry it.
  grep '^INSERT ' "$work/all.out" | awk '{print $2, $3}' | sort >"$work/claims.txt"
  awk '{print $1, $2}' "$work/rows.txt" | sort >"$work/stored.txt"
  false_inserts=$(comm -23 "$work/claims.txt" "$work/stored.txt" | wc -l)
  claimed_twice=$(awk '{print $1}' "$work/claims.txt" | sort | uniq -d | wc -l)
  local f
  for f in "$work"/w*.out; do
    [ -e "$f" ] || continue
    awk '/^INSERT /{name[$2]=$3} /^UPDATE /{print $2, "upd-" name[$2]}' "$f"
  done | sort >"$work/update-claims.txt"
  awk '{print $1, $3}' "$work/rows.txt" | sort >"$work/stored-updates.txt"
  false_updates=$(comm -23 "$work/update-claims.txt" "$work/stored-updates.txt" | wc -l)

  # Saves not reported as stored whose write is there all the same: a failed or
  # unknown INSERT or UPDATE ("... UPDATE <id> <name>") by the person's name,
  # whose row is there, or carries the new first name.
  awk '{print $2}' "$work/rows.txt" | sort -u >"$work/stored-names.txt"
  awk '$3 == "upd-" $2 {print $2}' "$work/rows.txt" | sort -u >"$work/updated-names.txt"
  stored_among() {   # KIND(FAILED|UNKNOWN): how many of its saves are stored
    local a b
    a=$(grep "^$1 INSERT " "$work/all.out" | awk '{print $3}' | sort -u | comm -12 - "$work/stored-names.txt" | wc -l)
    b=$(grep "^$1 UPDATE " "$work/all.out" | awk '{print $4}' | sort -u | comm -12 - "$work/updated-names.txt" | wc -l)
    echo $((a + b))
  }
  false_failures=$(stored_among FAILED)
  unknown_stored=$(stored_among UNKNOWN)

  doubled_settings=$(sql "SELECT COUNT(*) FROM (SELECT SYI_Group, SYI_Code, IFNULL(SYI_MA_ID,0) FROM syi_systemini
                          GROUP BY SYI_Group, SYI_Code, IFNULL(SYI_MA_ID,0) HAVING COUNT(*)>1) d")
  setting_rows=$(sql "SELECT COUNT(*) FROM syi_systemini WHERE SYI_Group='LOAD'")
  settings_last_value=$(sql "SELECT COUNT(*) FROM syi_systemini WHERE SYI_Group='LOAD' AND SYI_Code LIKE 'W%'
                             AND SYI_Value='$count'")
  # Each stored write calls for its audit line: an INSERT line per person row,
  # an UPDATE line per row that carries the update.
  audit_expected=$((found_rows + found_updated))
  audit_reported=$((claimed_inserts + claimed_updates))
  audit_found=$(sql "SELECT COUNT(*) FROM syl_logging WHERE SYL_KrzKorr LIKE 'load-w%'")
  audit_missing=$(sql "SELECT
      (SELECT COUNT(*) FROM PER_Personen p WHERE p.PER_Name LIKE 'W%-%' AND NOT EXISTS
         (SELECT 1 FROM syl_logging l WHERE l.SYL_Aktion='INSERT' AND l.SYL_Tabelle='PER_Personen'
            AND l.SYL_Record_ID=p.PER_ID))
    + (SELECT COUNT(*) FROM PER_Personen p WHERE p.PER_Name LIKE 'W%-%' AND p.PER_Vorname=CONCAT('upd-',p.PER_Name)
         AND NOT EXISTS (SELECT 1 FROM syl_logging l WHERE l.SYL_Aktion='UPDATE' AND l.SYL_Tabelle='PER_Personen'
            AND l.SYL_Record_ID=p.PER_ID))")
  audit_orphans=$(sql "SELECT COUNT(*) FROM syl_logging l WHERE l.SYL_KrzKorr LIKE 'load-w%' AND l.SYL_Tabelle='PER_Personen'
      AND NOT EXISTS (SELECT 1 FROM PER_Personen p WHERE p.PER_ID=l.SYL_Record_ID
        AND (l.SYL_Aktion='INSERT' OR p.PER_Vorname=CONCAT('upd-',p.PER_Name)))")
  doubled_audit_keys=$(sql "SELECT COUNT(*) FROM (SELECT SYL_ID FROM syl_logging GROUP BY SYL_ID HAVING COUNT(*)>1) d")
  sum_field() {
    grep -h '^DONE ' "$work"/w*.out 2>/dev/null | grep -o " $1=[0-9]*" | sed 's/.*=//' | awk '{s += $1} END {print s + 0}'
  }
  failed_saves=$(sum_field failed)
  unknown_saves=$(sum_field unknown)
  lost_audit_reported=$(sum_field lostaudit)
  error_entries=$(sum_field logerrors)
  recovered_clashes=$(sum_field recovered)
}
