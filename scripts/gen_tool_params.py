#!/usr/bin/env python3
"""Writes the CAD tools' parameter-object classes (kelmocad/params/x*Params.h and the
constructors in kelmocad/params/*ParamsConstructors.cpp) from scripts/tool_params.txt.

Every member that the tool panel looks up by name has to be written out in the header for moc
to see it, which is why the classes are generated rather than made with macros.  The output is
checked in: the build does not run this script.  Run it again after editing the table:

    python3 scripts/gen_tool_params.py

Table format (one class per block):

    class <name> <family> <owning tools, comma separated, or - when no tool makes one>
      <X> range float|int "<label>" <initial> <min> <max> <step>
      <X> bound <property id>
      <X> bool "<label>" on|off
      <X> boundbool <property id>
      <X> action "<label>"

Lines starting with '#' are comments; an indented one is copied above its parameter's
initialiser in the constructor.  A class may have no parameters at all (a tool panel then finds
nothing to show).
"""
import os
import re
import shlex
import sys
import textwrap

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = os.path.join(ROOT, 'scripts', 'tool_params.txt')
OUT = os.path.join(ROOT, 'kelmocad', 'params')

FAMILIES = {
    'CrownBridge': 'crown and bridge tools',
    'Provisional': 'implant-borne provisional tools',
    'Segmentation': 'segmentation and bone-graft tools',
    'Abutment': 'abutment tools',
    'DentureBar': 'denture and bar tools',
    'MeshEditing': 'mesh editing and placement tools',
    'Volume': 'volume and margin-line tools',
    'Checkbox': 'per-item check boxes',
}

KIND_HEADER = {
    'range': 'xRangeParam.h',
    'bound': 'xBoundRangeParam.h',
    'bool': 'xBoolParam.h',
    'boundbool': 'xBoundBoolParam.h',
    'action': 'xActionParam.h',
}


def parse(path):
    classes = []
    comment = []
    for number, raw in enumerate(open(path, encoding='utf-8'), 1):
        line = raw.rstrip('\n')
        stripped = line.strip()
        if not stripped:
            continue
        if stripped.startswith('#'):
            if line.startswith(' '):
                comment.append(stripped[1:].strip())
            continue
        words = shlex.split(stripped)
        if not line.startswith(' '):
            if words[0] != 'class' or len(words) != 4:
                sys.exit('%s:%d: expected "class <name> <family> <owners>"' % (path, number))
            if words[2] not in FAMILIES:
                sys.exit('%s:%d: unknown family %s' % (path, number, words[2]))
            owners = [] if words[3] == '-' else words[3].split(',')
            classes.append(dict(name=words[1], family=words[2], owners=owners, params=[]))
            continue
        name, kind, rest = words[0], words[1], words[2:]
        expected = {'range': 6, 'bound': 1, 'bool': 2, 'boundbool': 1, 'action': 1}
        if kind not in expected or len(rest) != expected[kind]:
            sys.exit('%s:%d: bad parameter line' % (path, number))
        if not re.match(r'^[A-Z]\w*$', name):
            sys.exit('%s:%d: bad parameter name %s' % (path, number, name))
        classes[-1]['params'].append(dict(name=name, kind=kind, args=rest, comment=comment))
        comment = []
    return classes


def cxx_string(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


def number(value, type_):
    if type_ == 'int':
        return str(int(value))
    text = repr(float(value))
    return text + 'f'


def param_type(p):
    if p['kind'] == 'range':
        return 'xRangeParam<%s>' % p['args'][0]
    return {'bound': 'xBoundRangeParam', 'bool': 'xBoolParam', 'boundbool': 'xBoundBoolParam',
            'action': 'xActionParam'}[p['kind']]


def value_type(p):
    if p['kind'] == 'range':
        return p['args'][0]
    if p['kind'] == 'bound':
        return 'float'
    if p['kind'] in ('bool', 'boundbool'):
        return 'bool'
    return None


def signals(p):
    x = p['name']
    if p['kind'] in ('range', 'bound'):
        return ['Notify%sChanged' % x, 'Notify%sVisibleChanged' % x, 'Notify%sEnableChanged' % x]
    if p['kind'] == 'bool':
        return ['Notify%sVisibleChanged' % x, 'Notify%sChanged' % x, 'Notify%sEnableChanged' % x]
    if p['kind'] == 'boundbool':
        return ['Notify%sChanged' % x, 'Notify%sVisibleChanged' % x, 'Notify%sEnableChanged' % x]
    return ['Notify%sStateChanged' % x, 'Notify%sVisibleChanged' % x, 'Notify%sEnableChanged' % x]


def methods(p):
    x = p['name']
    t = value_type(p)
    if p['kind'] in ('range', 'bound'):
        return [
            '%s Get%sValue() const { return %s.GetValue(); }' % (t, x, x),
            '%s Get%sMin() const { return %s.GetMin(); }' % (t, x, x),
            '%s Get%sMax() const { return %s.GetMax(); }' % (t, x, x),
            '%s Get%sStep() const { return %s.GetStep(); }' % (t, x, x),
            'QString Get%sLabel() const { return %s.GetLabel(); }' % (x, x),
            'bool Get%sVisible() const { return %s.visible; }' % (x, x),
            'bool Get%sEnable() const { return %s.enabled; }' % (x, x),
            'void Set%sPressed() { %s.Press(); }' % (x, x),
            'void Set%sReleased() { %s.Release(); }' % (x, x),
            'void Set%s(%s value) { %s.Set(value); }' % (x, t, x),
        ]
    if p['kind'] in ('bool', 'boundbool'):
        return [
            'bool Get%sValue() const { return %s.GetValue(); }' % (x, x),
            'bool Get%sVisible() const { return %s.visible; }' % (x, x),
            'QString Get%sLabel() const { return %s.GetLabel(); }' % (x, x),
            'bool Get%sEnable() const { return %s.enabled; }' % (x, x),
            'void Set%s(bool value) { %s.Set(value); }' % (x, x),
        ]
    return [
        'bool Get%sVisible() const { return %s.visible; }' % (x, x),
        'bool Get%sEnable() const { return %s.enabled; }' % (x, x),
        'void Invoke%s() { %s.Invoke(); }' % (x, x),
        'QString GetInvoke%sLabel() const { return %s.GetLabel(); }' % (x, x),
        'bool Get%sState() const { return %s.state; }' % (x, x),
    ]


def initialiser(p):
    x, kind, a = p['name'], p['kind'], p['args']
    if kind == 'range':
        t = a[0]
        return '%s(QObject::tr(%s), %s, %s, %s, %s)' % (
            x, cxx_string(a[1]), number(a[2], t), number(a[3], t), number(a[4], t), number(a[5], t))
    if kind in ('bound', 'boundbool'):
        return '%s(%d)' % (x, int(a[0]))
    if kind == 'bool':
        if a[1] not in ('on', 'off'):
            sys.exit('%s: a switch starts "on" or "off"' % x)
        return '%s(QObject::tr(%s), %s)' % (x, cxx_string(a[0]), 'true' if a[1] == 'on' else 'false')
    return '%s(QObject::tr(%s))' % (x, cxx_string(a[0]))


GENERATED = ('// Generated by scripts/gen_tool_params.py from scripts/tool_params.txt: edit the table and run\n'
             '// the script again rather than editing this file.\n')


def header(c):
    kinds = sorted({KIND_HEADER[p['kind']] for p in c['params']})
    if not c['params']:
        about = ('%s: the parameter object of %s (the %s).  It has no parameters: a tool panel '
                 'shows nothing for it.' % (c['name'], ', '.join(c['owners']), FAMILIES[c['family']]))
    elif c['owners']:
        about = ('%s: the parameter object of %s (the %s).  The tool owns it and installs its hooks; '
                 'the tool panel borrows it and reaches every parameter by name (xParamFlags.h tells how).'
                 % (c['name'], ', '.join(c['owners']), FAMILIES[c['family']]))
    else:
        about = ('%s: a parameter object of the %s that no tool makes yet; the tool panel would reach '
                 'every parameter by name (xParamFlags.h tells how).' % (c['name'], FAMILIES[c['family']]))

    lines = ['#pragma once'] + ['// ' + l for l in textwrap.wrap(about, 96)] + [GENERATED.rstrip('\n'), '']
    lines += ['#include "%s"' % k for k in kinds]
    lines += [''] if kinds else []
    lines += ['#include <QObject>', '#include <QString>', '',
              'class %s : public QObject {' % c['name'], '  Q_OBJECT', '', ' public:',
              '  %s();' % c['name'], '']
    for p in c['params']:
        lines.append('  %s %s;' % (param_type(p), p['name']))
    if c['params']:
        lines += ['', ' signals:']
        for p in c['params']:
            for s in signals(p):
                lines.append('  void %s();' % s)
        lines += ['', ' public:']
        for p in c['params']:
            for m in methods(p):
                lines.append('  Q_INVOKABLE ' + m)
    else:
        del lines[-1]  # no members: no blank line before the end of the class
    lines += ['};', '']
    return '\n'.join(lines)


def constructors(family, classes):
    lines = ['// The constructors of the parameter objects of the %s: labels, start values,' % FAMILIES[family],
             '// ranges and steps, and the property-table entries of the bound parameters.',
             GENERATED.rstrip('\n'), '']
    lines += ['#include "%s.h"' % c['name'] for c in classes]
    for c in classes:
        lines += ['', '%s::%s()%s' % (c['name'], c['name'], '' if c['params'] else ' = default;')]
        for i, p in enumerate(c['params']):
            for text in p['comment']:
                lines.append('      // ' + text)
            lines.append('    %s %s%s' % (':' if i == 0 else ' ', initialiser(p), ',' if i + 1 < len(c['params']) else ' {}'))
    lines.append('')
    return '\n'.join(lines)


def main():
    classes = parse(TABLE)
    os.makedirs(OUT, exist_ok=True)
    for c in classes:
        with open(os.path.join(OUT, c['name'] + '.h'), 'w', encoding='utf-8') as f:
            f.write(header(c))
    for family in FAMILIES:
        members = [c for c in classes if c['family'] == family]
        if not members:
            continue
        with open(os.path.join(OUT, 'x%sParamsConstructors.cpp' % family), 'w', encoding='utf-8') as f:
            f.write(constructors(family, members))


if __name__ == '__main__':
    main()
