-- Values other programs may store in the table besides ours: texts that need quoting,
-- escaping and folding, dates with a time after them or none, flags as texts and real
-- numbers, a blob, a whole number for a text, impossible dates, the same holiday twice.
INSERT INTO Holidays VALUES (20, 'Comma, "quoted" and ; semi\colon', '2001-03-04', -1, 0, '1994-03-04');
INSERT INTO Holidays VALUES (21, '=SUM(A1)', '2001-03-05', 0, -1, '1994-03-05');
INSERT INTO Holidays VALUES (22, ' outer blanks ', '2001-03-06 10:00:00', 5, 'yes', '1994-03-06');
INSERT INTO Holidays VALUES (23, 'Line' || char(13) || char(10) || 'break' || char(10) || 'and' || char(13) || 'cr', '2001-03-07T08:00', 1.5, '1', NULL);
INSERT INTO Holidays VALUES (24, 'Ünïcödé ' || replace(hex(zeroblob(40)), '0', 'é') || ' 日本語テキスト and more text to fold past seventy five octets', '9999-12-31', -1, -1, '1994-12-31');
INSERT INTO Holidays VALUES (25, NULL, '2001-03-08', 0, 0, '1994-03-08');
INSERT INTO Holidays VALUES (26, 123, 20010309, '-1', 0.0, 'x');
INSERT INTO Holidays VALUES (27, X'48656C6C6F', '2001-02-30', 0, 0, '1994-02-30');
INSERT INTO Holidays VALUES (28, 'Christmas Day', '1994-12-25', -1, -1, '1994-12-25');
INSERT INTO Holidays VALUES (29, 'Christmas Day', '1994-12-25', -1, -1, '1994-12-25');
INSERT INTO Holidays VALUES (30, '', '0100-01-01', 0, 0, '1994-01-01');
INSERT INTO Holidays VALUES (31, 'Float flag', '2002-01-01', 2.0, -0.5, '1994-01-01');
INSERT INTO Holidays VALUES (32, 'Text flags', '2002-01-02', ' 7', '0x1', '1994-01-02');
INSERT INTO Holidays VALUES (33, 1.25, '2002-01-03', 1e20, 0, '1994-01-03');
INSERT INTO Holidays VALUES (34, '+1 plus', '  2002-01-04', -1, 0, '1994-01-04');
INSERT INTO Holidays VALUES (35, '''-minus', '2002-01-05', -1, 0, '1994-01-05');
INSERT INTO Holidays VALUES (36, 'Not a leap year', '2100-02-28', 0, 0, '1994-02-28');
INSERT INTO Holidays VALUES (37, 'A leap year', '2000-02-28', 0, -1, '1994-02-28');
INSERT INTO Holidays VALUES (38, 'Month end', '2001-04-30', -1, 0, '1994-04-30');
