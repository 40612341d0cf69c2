"""Renders docs/manual.md into a standalone HTML page with python3-markdown.
Usage: render_manual.py MANUAL.md OUT.html"""
import sys

import markdown

with open(sys.argv[1], encoding="utf-8") as f:
    body = markdown.markdown(f.read(), extensions=["tables", "fenced_code", "toc"],
                             output_format="html5")

PAGE = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Orvendel manual</title>
<style>
body {{ font-family: sans-serif; max-width: 52em; margin: 2em auto; padding: 0 1em;
       line-height: 1.45; }}
table {{ border-collapse: collapse; margin: 1em 0; }}
th, td {{ border: 1px solid #bbb; padding: 0.25em 0.6em; vertical-align: top; }}
th {{ background: #eee; }}
pre {{ background: #f4f4f4; padding: 0.6em; overflow-x: auto; }}
code {{ font-family: monospace; }}
</style>
</head>
<body>
{body}
</body>
</html>
"""

with open(sys.argv[2], "w", encoding="utf-8") as f:
    f.write(PAGE.format(body=body))
