#!/usr/bin/env python3
"""Keys typed quickly into the option fields while preview passes run over a
long list (the first key of each field starts one, held at one of its yields
while the others are typed) all reach their fields, and the names the last
preview computes are the ones the apply gives.

    xvfb-run -a -s '-screen 0 1920x1080x24' python3 typing_during_preview.py PROGRAM FILES
"""
import os
import re
import sys

import live

STEM = "abcdefghijklmnopqrst"
# Field, the point of the window to click in it, its text, its preferences key.
FIELDS = [
    ("find", (350, 314), STEM, "EdField RechTexte"),
    ("replace", (512, 314), "zyxwvutsrqponmlkjihg", "EdField RemplTexte"),
    ("prefix", (430, 338), "photo_vacances_:::::", "EdField Prefix"),
    ("suffix", (430, 362), "_fin_abcdefghijklmno", "EdField Suffix"),
]
TRAITER = (740, 572)


def main():
    program = os.path.abspath(sys.argv[1])
    count = int(sys.argv[2])
    with live.work_folder("rebaptor-typing-") as work:
        box = live.Sandbox(work, ["Effacer Texte :@: True", "Prefixer :@: True", "Suffixer :@: True",
                                  "Contenu Dossiers :@: True", "Niveau Ss Doss :@: 10",
                                  "Reset Liste :@: 0", "Reset Reglages :@: 0"])
        lot = os.path.join(work, "items", "lot")
        os.makedirs(lot)
        for i in range(count):
            open(os.path.join(lot, "%s_%06d.dat" % (STEM, i)), "wb").close()

        hold = live.Hold(work, box.env)
        with live.Program(program, box, [lot]) as prog:
            prog.wait_idle(600)  # the adding run lists the folder
            for _, (left, top), text, _ in FIELDS:
                prog.click(left, top)
                prog.xdotool("key", "ctrl+a")  # the first key typed replaces the text
                # The first key starts a preview pass, held at one of its
                # yields while the rest is typed: those keys wait, and come
                # as the pass goes on.
                hold.held_after(prog, "main", lambda: prog.xdotool("type", text[0]))
                prog.xdotool("type", "--delay", 30, text[1:])
                hold.let_go()
            prog.wait_idle(600)  # the last preview
            prog.click(*TRAITER)
            prog.wait_idle(900)
            prog.quit()

        for name, _, text, key in FIELDS:
            if box.pref(key) != text:
                live.fail("the %s field holds %r, not %r" % (name, box.pref(key), text))
        head = "photo_vacances_[0-9]{5,}"
        tail = "_fin_abcdefghijklmno"
        file_name = re.compile("^%szyxwvutsrqponmlkjihg_([0-9]{6})%s\\.dat$" % (head, tail))
        folders = os.listdir(os.path.join(work, "items"))
        if len(folders) != 1 or not re.match("^%slot%s$" % (head, tail), folders[0]):
            live.fail("the folder is now %r" % folders)
        names = os.listdir(os.path.join(work, "items", folders[0]))
        wrong = [n for n in names if not file_name.match(n)]
        if wrong or len(names) != count:
            live.fail("%d names not computed from the typed texts, e.g. %r" % (len(wrong), wrong[:3]))
        if sorted(int(file_name.match(n).group(1)) for n in names) != list(range(count)):
            live.fail("files lost or mixed up")
        print("typing: %d files, every key typed during a held preview pass reached its field, names from the "
              "full texts" % count)


if __name__ == "__main__":
    live.e2e.run_case(main)
