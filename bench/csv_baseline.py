#!/usr/bin/env python3
"""What a user would script instead of option C for a CSV file: Python's csv
module reads it, the header names choose the values as option C chooses
them, and the records are written as option C writes list records (the same
bytes, 24,000-byte files numbered 1.ADR, 2.ADR, ...).

  python3 csv_baseline.py ADDR.CSV OUTDIR CENTURY
"""
import csv
import re
import sys

PLACES = {
    1: "company organization organisation attention attn firm business companyname",
    9: "firstname givenname first forename name fullname contact contactname",
    7: "middlename middle middleinitial initial",
    8: "lastname surname familyname last",
    2: "address address1 addressline1 street streetaddress street1 addr1 addr",
    3: "address2 addressline2 street2 addr2 suite apartment apt",
    4: "city town locality",
    5: "state province region st statecode stateprovince",
    6: "zip zipcode postalcode postcode zip4 postal",
    14: "date",
}
VALUE_OF = {n: v for v, names in PLACES.items() for n in names.split()}
STATES = set("AL AK AZ AR CA CO CT DE DC FL GA HI ID IL IN IA KS KY LA ME MD MA MI MN MS MO "
             "MT NE NV NH NJ NM NY NC ND OH OK OR PA PR RI SC SD TN TX UT VT VA WA WV WI WY".split())
MONTHS = "JAN FEB MAR APR MAY JUN JUL AUG SEP OCT NOV DEC".split()
FIRST_LINE = [17, 15, 18, 6, 5, 4, 3, 2, 1, 8, 7, 9]
SECOND_LINE = [10, 11, 12, 13, 14, 19, 20]
CONTROLS = re.compile(r"\r\n|[\x00-\x1f\x7f]")
SPACES = re.compile(" +")
ASCII_LOWER = str.maketrans("abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ")


def encode(value):
    value = SPACES.sub(" ", value).strip(" ")
    if not value:
        return "~"
    upper = value.translate(ASCII_LOWER)
    if upper == "AUTHOR SUBMISSIONS & UPDATES":
        return "!"
    if upper == "SHAREWARE LIBRARY SUBMISSION":
        return "#"
    return upper.replace(" ", "_")


def list_date(value, century):
    parts = value.split("/", 2)
    if len(parts) < 3 or not parts[0].isdigit() or not 1 <= int(parts[0]) <= 12:
        return value
    month, day, year = parts
    if len(year) == 2:
        year = century + year
    if day.startswith("0"):
        day = day[1:]
    return day + "-" + MONTHS[int(month) - 1] + "-" + year


def main():
    path, out_dir, century = sys.argv[1], sys.argv[2], sys.argv[3]
    number, size = 1, 2
    out = open(f"{out_dir}/{number}.ADR", "wb")
    out.write(b"\r\n")
    with open(path, newline="", encoding="utf-8-sig") as f:
        rows = csv.reader(f)
        header = next(rows)
        columns = {}
        for i, name in enumerate(header):
            v = VALUE_OF.get(re.sub("[^a-z0-9]", "", name.lower()))
            if v and v not in columns.values():
                columns[i] = v
        for row in rows:
            if not any(c.strip() for c in row):
                continue
            values = [""] * 21
            for i, v in columns.items():
                if i < len(row):
                    values[v] = CONTROLS.sub(" ", row[i])[:255]
            zip_code, state = values[6].strip(" "), values[5].strip(" ").upper()
            if len(zip_code) == 4 and zip_code.isdigit() and state in STATES:
                values[6] = "0" + zip_code
            values = [encode(v) for v in values]
            values[14] = list_date(values[14], century)
            length = sum(len(values[k]) for k in FIRST_LINE + SECOND_LINE)
            first = " ".join(values[k] for k in FIRST_LINE)
            second = " ".join(values[k] for k in SECOND_LINE)
            if length + 20 < 254:
                line = "  " + first + " " + second + "\r\n"
            else:
                line = "* " + first + "\r\n  " + second + "\r\n"
            data = line.encode("cp437", "replace")
            out.write(data)
            size += len(data)
            if size > 24000:
                out.close()
                number, size = number + 1, 0
                out = open(f"{out_dir}/{number}.ADR", "wb")
    out.close()


main()
