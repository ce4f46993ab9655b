-- Credit levels of the prospects (code list 信用等级设置).
insert into pub_BaseData (idnum, ctype, code, codename) values
  (6101, '信用等级设置', '01', '优良'),
  (6102, '信用等级设置', '02', '一般'),
  (6103, '信用等级设置', '03', '异常'),
  (6104, '信用等级设置', '04', '拒绝往来')
on conflict do nothing;
