#!/usr/bin/python3
"""The archival form's rules this build checks on a PDF it wrote (not a full PDF/A validator).

  pdfa_check.py FILE.pdf...   exit 0 when every file keeps every rule, 1 with the faults listed

The rules: the PDF/A-1b identification in the XMP; the XMP agreeing with the document
information (title, creator tool, producer, creation and modification dates); an sRGB
output intent with its profile; every font embedded, and a subset font's /BaseFont the same
tagged name as its descriptor's /FontName; no transparency (soft masks, transparency groups,
blend modes other than Normal, opacity below 1); no encryption.
"""
import re
import sys
import xml.etree.ElementTree as ET

import pikepdf

NS = {
    "rdf": "http://www.w3.org/1999/02/22-rdf-syntax-ns#",
    "dc": "http://purl.org/dc/elements/1.1/",
    "xmp": "http://ns.adobe.com/xap/1.0/",
    "pdf": "http://ns.adobe.com/pdf/1.3/",
    "pdfaid": "http://www.aiim.org/pdfa/ns/id/",
}
SUBSET = re.compile(r"^/[A-Z]{6}\+")


def xmp_values(pdf):
    """The XMP's properties, as attributes or elements, by their prefixed name."""
    root = ET.fromstring(pdf.Root.Metadata.read_bytes())
    values = {}
    for prefix, uri in NS.items():
        for desc in root.iter("{%s}Description" % NS["rdf"]):
            for key, value in desc.attrib.items():
                if key.startswith("{%s}" % uri):
                    values[prefix + ":" + key.split("}")[1]] = value
            for child in desc:
                if child.tag.startswith("{%s}" % uri):
                    texts = [t.strip() for t in child.itertext() if t.strip()]
                    values[prefix + ":" + child.tag.split("}")[1]] = texts[0] if texts else ""
    return values


def pdf_date_as_xmp(d):
    """D:20261214012655Z or D:20261214012655+01'00' as 2026-12-14T01:26:55Z / +01:00."""
    m = re.match(r"^D:(\d{4})(\d\d)(\d\d)(\d\d)(\d\d)(\d\d)(Z|[+-]\d\d'\d\d'?)?$", d)
    if not m:
        return None
    zone = m.group(7) or ""
    if zone and zone != "Z":
        zone = zone[:3] + ":" + zone[4:6]
    return "%s-%s-%sT%s:%s:%s%s" % (m.group(1), m.group(2), m.group(3), m.group(4), m.group(5), m.group(6), zone)


def check_metadata(pdf, faults):
    if "/Metadata" not in pdf.Root:
        faults.append("no XMP metadata")
        return
    x = xmp_values(pdf)
    if x.get("pdfaid:part") != "1" or x.get("pdfaid:conformance") != "B":
        faults.append("XMP does not identify PDF/A-1b")
    info = pdf.trailer.get("/Info", {})
    pairs = [("/Title", "dc:title", str), ("/Creator", "xmp:CreatorTool", str), ("/Producer", "pdf:Producer", str),
             ("/CreationDate", "xmp:CreateDate", pdf_date_as_xmp), ("/ModDate", "xmp:ModifyDate", pdf_date_as_xmp)]
    for key, prop, conv in pairs:
        if key in info and conv(str(info[key])) != x.get(prop):
            faults.append("Info %s %r does not agree with XMP %s %r" % (key, str(info[key]), prop, x.get(prop)))


def check_output_intent(pdf, faults):
    intents = [oi for oi in pdf.Root.get("/OutputIntents", []) if oi.get("/S") == "/GTS_PDFA1"]
    if len(intents) != 1:
        faults.append("%d PDF/A output intents" % len(intents))
    elif "/DestOutputProfile" not in intents[0] or intents[0].DestOutputProfile.get("/N") != 3:
        faults.append("the output intent has no RGB profile")


def check_fonts(pdf, faults):
    for obj in pdf.objects:
        if not isinstance(obj, pikepdf.Dictionary) or obj.get("/Type") != "/Font":
            continue
        if obj.get("/Subtype") == "/Type0":
            continue  # its descendant carries the descriptor; the name is compared below
        desc = obj.get("/FontDescriptor")
        base = str(obj.get("/BaseFont"))
        if desc is None:
            faults.append("font %s without a descriptor" % base)
            continue
        if not any(k in desc for k in ("/FontFile", "/FontFile2", "/FontFile3")):
            faults.append("font %s not embedded" % base)
        name = str(desc.get("/FontName"))
        if SUBSET.match(name) and base != name:
            faults.append("font /BaseFont %s lacks the subset tag of /FontName %s" % (base, name))
    for obj in pdf.objects:
        if isinstance(obj, pikepdf.Dictionary) and obj.get("/Subtype") == "/Type0":
            kid = obj.DescendantFonts[0]
            if str(obj.BaseFont) != str(kid.BaseFont):
                faults.append("composite font %s names its descendant %s" % (obj.BaseFont, kid.BaseFont))


def check_transparency(pdf, faults):
    for obj in pdf.objects:
        if not isinstance(obj, (pikepdf.Dictionary, pikepdf.Stream)):
            continue
        d = obj.stream_dict if isinstance(obj, pikepdf.Stream) else obj
        smask = d.get("/SMask")
        if smask is not None and smask != "/None":
            faults.append("a soft mask")
        group = d.get("/Group")
        if group is not None and group.get("/S") == "/Transparency":
            faults.append("a transparency group")
        bm = d.get("/BM")
        if bm is not None and bm not in ("/Normal", "/Compatible"):
            faults.append("blend mode %s" % bm)
        for key in ("/CA", "/ca"):
            if key in d and d.get("/Type") in ("/ExtGState", None) and float(d[key]) != 1.0:
                faults.append("opacity %s %s" % (key, d[key]))


def faults_of(path):
    faults = []
    with pikepdf.open(path) as pdf:
        if pdf.is_encrypted or "/Encrypt" in pdf.trailer:
            faults.append("encrypted")
        check_metadata(pdf, faults)
        check_output_intent(pdf, faults)
        check_fonts(pdf, faults)
        check_transparency(pdf, faults)
    return faults


def main(paths):
    bad = 0
    for path in paths:
        for fault in faults_of(path):
            print("%s: %s" % (path, fault))
            bad += 1
    return 1 if bad or not paths else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
