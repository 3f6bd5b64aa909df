#!/usr/bin/env python3
"""Validates JSON documents against JSON Schemas (draft 2020-12), many in one run.

Usage: validate_schemas.py MANIFEST
MANIFEST holds one line per document: "<schema file>\t<document file>". The verdicts are printed
in the same order, one line each: "valid", or "invalid: <the most telling error>".
"""
import json
import sys

from jsonschema import Draft202012Validator
from jsonschema.exceptions import best_match


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def main():
    validators = {}
    with open(sys.argv[1], encoding="utf-8") as manifest:
        for line in manifest:
            schema_file, document_file = line.rstrip("\n").split("\t")
            if schema_file not in validators:
                schema = load(schema_file)
                Draft202012Validator.check_schema(schema)
                validators[schema_file] = Draft202012Validator(schema)
            error = best_match(validators[schema_file].iter_errors(load(document_file)))
            print("valid" if error is None else "invalid: " + " ".join(error.message.split()))


if __name__ == "__main__":
    main()
