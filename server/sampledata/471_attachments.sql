-- Attached documents of records as the file service serves them by number. The articles' and the
-- customers' documents get number ranges of their own (800000 and 900000 on), so that a number
-- names one file whichever table keeps it; new customer documents continue in their range.
UPDATE artikel_dokumente SET nr = nr + 800000;
UPDATE kunde_dokumente SET nr = nr + 900000;

-- Customer 20001's attachments: two photos (category "Fotos", whose extensions hold "JPG"), a
-- PDF and a Word file (category "Dokumente").
INSERT INTO kunde_dokumente (kundnr, katnr, dateiname, bezeichnung, info, data, erstellt)
SELECT 20001, 2, 'a.JPG', 'Gerät von vorn', 'Aufnahme bei der Annahme', data,
       julianday('now', 'localtime') - 2415018.5 - 30
FROM bilder ORDER BY bildnr LIMIT 1;
INSERT INTO kunde_dokumente (kundnr, katnr, dateiname, bezeichnung, info, data, erstellt)
SELECT 20001, 2, 'b.jpeg', 'Typenschild', '', data, julianday('now', 'localtime') - 2415018.5 - 29
FROM bilder ORDER BY bildnr LIMIT 1 OFFSET 1;
INSERT INTO kunde_dokumente (kundnr, katnr, dateiname, bezeichnung, info, data, erstellt) VALUES
    (20001, 1, 'c.pdf', 'Garantiebeleg', '', 'JVBERi0xLjQKMSAwIG9iago8PCAvVHlwZSAvQ2F0YWxvZyAvUGFnZXMgMiAwIFIgPj4KZW5kb2JqCjIgMCBvYmoKPDwgL1R5cGUgL1BhZ2VzIC9LaWRzIFszIDAgUl0gL0NvdW50IDEgPj4KZW5kb2JqCjMgMCBvYmoKPDwgL1R5cGUgL1BhZ2UgL1BhcmVudCAyIDAgUiAvTWVkaWFCb3ggWzAgMCAzMDAgMjAwXSAvQ29udGVudHMgNCAwIFIgL1Jlc291cmNlcyA8PCAvRm9udCA8PCAvRjEgNSAwIFIgPj4gPj4gPj4KZW5kb2JqCjQgMCBvYmoKPDwgL0xlbmd0aCA0NCA+PgpzdHJlYW0KQlQgL0YxIDE4IFRmIDMwIDEyMCBUZCAoR2FyYW50aWViZWxlZykgVGogRVQKZW5kc3RyZWFtCmVuZG9iago1IDAgb2JqCjw8IC9UeXBlIC9Gb250IC9TdWJ0eXBlIC9UeXBlMSAvQmFzZUZvbnQgL0hlbHZldGljYSA+PgplbmRvYmoKeHJlZgowIDYKMDAwMDAwMDAwMCA2NTUzNSBmIAowMDAwMDAwMDA5IDAwMDAwIG4gCjAwMDAwMDAwNTggMDAwMDAgbiAKMDAwMDAwMDExNSAwMDAwMCBuIAowMDAwMDAwMjQxIDAwMDAwIG4gCjAwMDAwMDAzMzUgMDAwMDAgbiAKdHJhaWxlcgo8PCAvU2l6ZSA2IC9Sb290IDEgMCBSID4+CnN0YXJ0eHJlZgo0MDUKJSVFT0YK',
     julianday('now', 'localtime') - 2415018.5 - 20),
    (20001, 1, 'd.docx', 'Angebot', 'vom Außendienst', 'UEsDBCBrZWluIGVjaHRlcyBXb3JkLURva3VtZW50',
     julianday('now', 'localtime') - 2415018.5 - 10);
